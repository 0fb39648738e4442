#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameScreen.h"
#include "general/AdManager.h"
#include "rt/fs/Directories.h"
#include "rt/web/Browser.h"
#include "rt/web/FakeWebView.h"
#include "rt/web/WebViewHost.h"
#include "support/TestPaths.h"

// Ad tests write their pages into a scratch folder, keep the addresses handed to the system
// browser instead of opening them, and show pages in fake web views unless a test asks for real ones.
class AdFixture : public ::testing::Test {
protected:
    AdFixture() {
        rt::fs::Directories::setCurrent(
            rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, testpaths::scratchDir("ad_home")));
        _opener = rt::web::setBrowserOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        useFakeViews();
    }
    ~AdFixture() override {
        AdManager::disposeManager();
        rt::web::WebViewHost::instance().setFactory(_factory);
        rt::web::setBrowserOpener(_opener);
        GameScreen::reset();
    }

    void useFakeViews() {
        _factory = rt::web::WebViewHost::instance().setFactory([this] {
            views.push_back(std::make_shared<rt::web::FakeWebView>());
            return views.back();
        });
    }
    void useRealViews() { rt::web::WebViewHost::instance().setFactory(_factory); }

    rt::web::FakeWebView& view() { return *views.back(); }

    std::vector<std::shared_ptr<rt::web::FakeWebView>> views;
    std::vector<std::string> opened;

private:
    rt::web::WebViewHost::Factory _factory;
    rt::web::BrowserOpener _opener;
};
