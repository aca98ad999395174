// screen_tour: draws every stop of the screen tour in the window and writes each as a PNG
// (scripts/screens writes them to docs/screens/). Each stop is reached headless on the fixed
// clock, then shown in a window of its own for a few frames.
// Usage: screen_tour OUTDIR [--size WxH] [--dump] [STOP...]   (no stops named: every stop)
// --dump also writes each stop's UI dump (as the layout check reads it) beside its picture.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/WindowRunner.hpp"
#include "engine/canvas/UiDump.hpp"
#include "engine/core/Engine.hpp"
#include "render_gl/PngFile.hpp"
#include "tour/LayoutCheck.hpp"
#include "tour/Tour.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [--size WxH] [--dump] [STOP...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    app::WindowRunOptions window;
    window.fixedClock = true;
    window.vsync = false;
    std::vector<std::string> wanted;
    bool dump = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc) {
            if (!app::ParseWindowSize(argv[++i], window.width, window.height)) {
                std::fprintf(stderr, "screen_tour: --size wants WxH\n");
                return 2;
            }
        } else if (arg == "--dump") {
            dump = true;
        } else {
            wanted.push_back(arg);
        }
    }
    std::filesystem::create_directories(out);
    int failed = 0, written = 0;
    for (const tour::Stop& stop : tour::Stops()) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), stop.name) == wanted.end()) continue;
        std::string why;
        std::unique_ptr<tour::Tour> game = tour::Reach(stop, why);
        if (!game) {
            std::fprintf(stderr, "screen_tour: %s\n", why.c_str());
            ++failed;
            continue;
        }
        if (dump) {
            std::ofstream(out / (stop.name + ".txt")) << engine::DumpUi(game->E());
            for (const std::string& fault : tour::CheckLayout(engine::DumpUi(game->E()), 1080, 1920))
                std::fprintf(stderr, "%s: %s\n", stop.name.c_str(), fault.c_str());
        }
        std::string error;
        std::unique_ptr<app::WindowRunner> runner = app::WindowRunner::Open(window, error);
        if (!runner) {
            std::fprintf(stderr, "screen_tour: %s\n", error.c_str());
            return 2;
        }
        runner->Attach(game->E());
        for (int i = 0; i < 3; ++i) runner->Frame(game->E());
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba = runner->CaptureFrame(game->E(), w, h);
        const std::filesystem::path file = out / (stop.name + ".png");
        if (!render_gl::PngFile::Write(file.string(), render_gl::PngImage{w, h, std::move(rgba)}, error)) {
            std::fprintf(stderr, "screen_tour: %s\n", error.c_str());
            ++failed;
            continue;
        }
        std::printf("%s\n", file.string().c_str());
        ++written;
    }
    if (written == 0 && failed == 0) {
        std::fprintf(stderr, "screen_tour: no such stop\n");
        return 2;
    }
    return failed ? 1 : 0;
}
