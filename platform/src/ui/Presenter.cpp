// The SDL2 presenter: frames from the screen surface out, pointer and keys
// in.
#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <platform/Presenter.h>
#include <platform/Window.h>
#include <thread>
#include <vector>

namespace
{
struct PresenterState
{
    std::mutex mutex;
    std::condition_variable started;
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> frames{0};
    bool startDone = false;
    bool startOk = false;
    int windowWidth = 0;
    int windowHeight = 0;
    // The last frame shown, hand-held pixels 0x00RRGGBB.
    std::vector<uint32_t> frame;
    int frameWidth = 0;
    int frameHeight = 0;
    SDL_Cursor* arrowCursor = nullptr;
    SDL_Cursor* waitCursor = nullptr;
};

PresenterState& State()
{
    static auto* s = new PresenterState;
    return *s;
}

int VirtualKeyOf(SDL_Keycode k)
{
    if (k >= SDLK_a && k <= SDLK_z)
        return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9)
        return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return VK_F1 + (k - SDLK_F1);
    if (k >= SDLK_F13 && k <= SDLK_F24)
        return VK_F13 + (k - SDLK_F13);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return VK_NUMPAD1 + (k - SDLK_KP_1);
    switch (k)
    {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_SEMICOLON:
        return VK_OEM_1;
    case SDLK_EQUALS:
        return VK_OEM_PLUS;
    case SDLK_COMMA:
        return VK_OEM_COMMA;
    case SDLK_MINUS:
        return VK_OEM_MINUS;
    case SDLK_PERIOD:
        return VK_OEM_PERIOD;
    case SDLK_SLASH:
        return VK_OEM_2;
    case SDLK_BACKQUOTE:
        return VK_OEM_3;
    case SDLK_LEFTBRACKET:
        return VK_OEM_4;
    case SDLK_BACKSLASH:
        return VK_OEM_5;
    case SDLK_RIGHTBRACKET:
        return VK_OEM_6;
    case SDLK_QUOTE:
        return VK_OEM_7;
    default:
        return 0;
    }
}

// Copies the screen surface into the window and keeps the frame.
void ShowFrame(SDL_Window* window, PresenterState& s, int zoom, std::vector<uint32_t>& pixels)
{
    HBITMAP screen = GetScreenSurface();
    BITMAP info{};
    if (!screen || !GetObjectW(screen, sizeof info, &info) || info.bmBitsPixel != 32)
        return;
    int w = info.bmWidth, h = info.bmHeight;
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    LONG bytes = static_cast<LONG>(pixels.size() * 4);
    if (GetBitmapBits(screen, bytes, pixels.data()) != bytes)
        return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (ww != w * zoom || wh != h * zoom)
        SDL_SetWindowSize(window, w * zoom, h * zoom);
    // The wait cursor shows while the program is busy.
    SDL_Cursor* wanted = IsWaitCursorShown() ? s.waitCursor : s.arrowCursor;
    if (wanted && SDL_GetCursor() != wanted)
        SDL_SetCursor(wanted);
    SDL_Surface* target = SDL_GetWindowSurface(window);
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGB888);
    if (target && source)
    {
        SDL_Rect dst{0, 0, w * zoom, h * zoom};
        SDL_BlitScaled(source, nullptr, target, &dst);
        SDL_UpdateWindowSurface(window);
    }
    if (source)
        SDL_FreeSurface(source);
    std::lock_guard<std::mutex> lock(s.mutex);
    s.frame = pixels;
    s.frameWidth = w;
    s.frameHeight = h;
    SDL_GetWindowSize(window, &s.windowWidth, &s.windowHeight);
    ++s.frames;
}

void CloseActive()
{
    HWND active = GetActiveWindow();
    if (active)
        PostMessageW(GetAncestor(active, GA_ROOT), WM_CLOSE, 0, 0);
}

void Run(PresenterOptions options)
{
    PresenterState& s = State();
    int zoom = std::clamp(options.zoom, 1, 4);
    int fps = std::clamp(options.framesPerSecond, 1, 60);
    SDL_Window* window = nullptr;
    // The frames are drawn in memory and copied to the window's own surface. Without this hint
    // SDL may back that surface with an OpenGL texture, which recreates the X window under a new
    // id after it was shown and loads the GL driver into this thread for no gain.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (ok)
    {
        int w = 0, h = 0, dpi = 0;
        GetScreenConfiguration(&w, &h, &dpi);
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  w * zoom, h * zoom, 0);
        ok = window != nullptr;
    }
    if (!ok)
        SDL_Quit();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.startDone = true;
        s.startOk = ok;
    }
    s.started.notify_all();
    if (!ok)
        return;
    // Text comes from the keys through the window layer's translation.
    SDL_StopTextInput();
    s.arrowCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    s.waitCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    std::vector<uint32_t> pixels;
    ShowFrame(window, s, zoom, pixels);
    while (!s.stop)
    {
        SDL_Event e;
        int timeout = 1000 / fps;
        while (!s.stop && SDL_WaitEventTimeout(&e, timeout))
        {
            timeout = 0;
            switch (e.type)
            {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    InjectPointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                                  e.button.x / zoom, e.button.y / zoom);
                break;
            case SDL_MOUSEMOTION:
                InjectPointer(PointerAction::Move, e.motion.x / zoom, e.motion.y / zoom);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (int vk = VirtualKeyOf(e.key.keysym.sym))
                    InjectKey(vk, e.type == SDL_KEYDOWN);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    CloseActive();
                break;
            case SDL_QUIT:
                CloseActive();
                break;
            default:
                break;
            }
        }
        ShowFrame(window, s, zoom, pixels);
    }
    for (SDL_Cursor* c : {s.arrowCursor, s.waitCursor})
        if (c)
            SDL_FreeCursor(c);
    s.arrowCursor = s.waitCursor = nullptr;
    SDL_DestroyWindow(window);
    SDL_Quit();
}
} // namespace

bool StartPresenter(const PresenterOptions& options)
{
    PresenterState& s = State();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.running)
        return false;
    s.startDone = false;
    s.startOk = false;
    s.stop = false;
    s.frames = 0;
    s.thread = std::thread(Run, options);
    s.started.wait(lock, [&s] { return s.startDone; });
    if (!s.startOk)
    {
        lock.unlock();
        s.thread.join();
        return false;
    }
    s.running = true;
    return true;
}

void StopPresenter()
{
    PresenterState& s = State();
    if (!s.running)
        return;
    s.stop = true;
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
    s.thread.join();
    s.running = false;
}

bool IsPresenterRunning()
{
    return State().running;
}

uint64_t PresenterFrameCount()
{
    return State().frames;
}

bool GetPresenterWindowSize(int* width, int* height)
{
    PresenterState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.running || !width || !height)
        return false;
    *width = s.windowWidth;
    *height = s.windowHeight;
    return true;
}

bool ReadPresentedPixel(int x, int y, COLORREF* colour)
{
    PresenterState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!colour || x < 0 || y < 0 || x >= s.frameWidth || y >= s.frameHeight)
        return false;
    uint32_t p = s.frame[static_cast<size_t>(y) * static_cast<size_t>(s.frameWidth) + static_cast<size_t>(x)];
    *colour = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    return true;
}
