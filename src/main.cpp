#include <cstdio>
#include <exception>

#include "Main.h"
#include "rt/app/Application.h"
#include "rt/draw/Prefetch.h"

// Opens the phone-sized window, starts the game and runs the frame loop until the application
// is sent to the background.
int main() {
    try {
        // The fonts register on a worker while the window opens.
        rt::draw::Prefetch::fonts();
        rt::app::Application app;
        Main game(app);
        return app.run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
