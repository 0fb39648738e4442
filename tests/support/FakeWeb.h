#pragma once
#include <memory>
#include <string>
#include <vector>

#include "rt/web/Browser.h"
#include "rt/web/FakeWebView.h"
#include "rt/web/WebViewHost.h"

namespace testsupport {

// While it lives, the web views the game makes are fakes that show nothing and the system browser
// only records the addresses handed to it. Both are put back as they were when it goes.
class FakeWeb {
public:
    FakeWeb() {
        _previousFactory = rt::web::WebViewHost::instance().setFactory([this] {
            views.push_back(std::make_shared<rt::web::FakeWebView>());
            return views.back();
        });
        _previousOpener = rt::web::setBrowserOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~FakeWeb() {
        rt::web::setBrowserOpener(_previousOpener);
        rt::web::WebViewHost::instance().setFactory(_previousFactory);
    }
    FakeWeb(const FakeWeb&) = delete;
    FakeWeb& operator=(const FakeWeb&) = delete;

    rt::web::FakeWebView& view() const { return *views.back(); }   // the latest view made

    std::vector<std::shared_ptr<rt::web::FakeWebView>> views;
    std::vector<std::string> opened;

private:
    rt::web::WebViewHost::Factory _previousFactory;
    rt::web::BrowserOpener _previousOpener;
};

}
