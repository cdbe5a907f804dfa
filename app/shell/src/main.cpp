// The program: the application object, the on-screen window and the
// message loop. With SDL's dummy video driver (SDL_VIDEODRIVER=dummy) the
// program runs without a display.
#include "TextConvert.h"

#include <platform/Presenter.h>
#include <shell/ZyvantApp.h>
#include <string>

int main(int argc, char** argv)
{
    CZyvantApp app;
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    PresenterOptions options;
    options.title = "Zyvant";
    // Without a window on screen the program still runs; it is then driven
    // headless, as on a build server.
    bool presenting = StartPresenter(options);
    int result = AfxWinMain(nullptr, WideFromUtf8(commandLine).c_str(), SW_SHOWNORMAL);
    if (presenting)
        StopPresenter();
    return result;
}
