// One frame of a map-like scene drawn by the drawing layer: 10,000 polyline
// segments, 1,000 point labels and one full-screen copy to the screen, at
// 480 x 800. The goal is at least 60 frames per second on one core.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cwchar>
#include <platform/Gdi.h>
#include <platform/GdiText.h>
#include <vector>

namespace
{
struct Scene
{
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 800;
    static constexpr int kLines = 1000;
    static constexpr int kSegmentsPerLine = 10;
    static constexpr int kLabels = 1000;

    std::vector<POINT> points;
    std::vector<POINT> labels;
    std::vector<std::wstring> texts;

    Scene()
    {
        // A fixed pseudo-random walk, so that every run draws the same map.
        uint32_t seed = 12345;
        auto next = [&seed](int range)
        {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
        };
        for (int i = 0; i < kLines; ++i)
        {
            POINT p{next(kWidth), next(kHeight)};
            for (int j = 0; j <= kSegmentsPerLine; ++j)
            {
                points.push_back(p);
                p.x += next(61) - 30;
                p.y += next(61) - 30;
            }
        }
        for (int i = 0; i < kLabels; ++i)
        {
            labels.push_back(POINT{next(kWidth), next(kHeight)});
            texts.push_back(L"PT " + std::to_wstring(1000 + i));
        }
    }
};
} // namespace

static void BM_GdiMapSceneFrame(benchmark::State& state)
{
    Scene scene;
    SetScreenConfiguration(Scene::kWidth, Scene::kHeight, 192);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, Scene::kWidth, Scene::kHeight);
    HGDIOBJ old_bitmap = SelectObject(mem, bitmap);
    HPEN pens[3] = {CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), CreatePen(PS_SOLID, 1, RGB(0, 96, 192)),
                    CreatePen(PS_DASH, 1, RGB(160, 0, 0))};
    LOGFONTW lf{};
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    std::wcscpy(lf.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old_pen = SelectObject(mem, pens[0]);
    HGDIOBJ old_font = SelectObject(mem, font);
    SetBkMode(mem, TRANSPARENT);

    for (auto _ : state)
    {
        PatBlt(mem, 0, 0, Scene::kWidth, Scene::kHeight, WHITENESS);
        for (int i = 0; i < Scene::kLines; ++i)
        {
            SelectObject(mem, pens[i % 3]);
            Polyline(mem, &scene.points[static_cast<size_t>(i) * (Scene::kSegmentsPerLine + 1)],
                     Scene::kSegmentsPerLine + 1);
        }
        for (int i = 0; i < Scene::kLabels; ++i)
        {
            const std::wstring& t = scene.texts[static_cast<size_t>(i)];
            ExtTextOutW(mem, scene.labels[static_cast<size_t>(i)].x, scene.labels[static_cast<size_t>(i)].y,
                        0, nullptr, t.c_str(), static_cast<UINT>(t.size()), nullptr);
        }
        BitBlt(screen, 0, 0, Scene::kWidth, Scene::kHeight, mem, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(GetPixel(screen, 0, 0));
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);

    SelectObject(mem, old_pen);
    SelectObject(mem, old_font);
    SelectObject(mem, old_bitmap);
    for (HPEN p : pens)
        DeleteObject(p);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}
BENCHMARK(BM_GdiMapSceneFrame)->Unit(benchmark::kMillisecond);
