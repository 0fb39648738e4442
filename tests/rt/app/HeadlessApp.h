#pragma once
#include <memory>

#include "rt/app/Application.h"
#include "rt/app/Clock.h"

// A headless application on a manual clock, so each step is an exact number of milliseconds.
struct HeadlessApp {
    rt::app::Application app{rt::app::Options{.width = 360, .height = 640, .headless = true, .language = "en"}};
    std::shared_ptr<rt::app::ManualClock> clock = std::make_shared<rt::app::ManualClock>();

    HeadlessApp() { app.setClock(clock); }
};
