#include <cstdio>
#include <exception>

#include "Main.h"
#include "rt/app/Application.h"

// Opens the phone-sized window, starts the game and runs the frame loop until the application
// is sent to the background.
int main() {
    try {
        rt::app::Application app;
        Main game(app);
        return app.run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
