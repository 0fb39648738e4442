#include "game/ComGameClear.h"

#include <chrono>
#include <climits>
#include <regex>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/InputText.h"
#include "game/MessageDlg.h"
#include "game/ScoreReply.h"
#include "game/ScoreServerSetting.h"
#include "general/Module.h"
#include "room/RoomViewer.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/codec/PercentEncoding.h"
#include "rt/net/HttpClient.h"

namespace {

// A server's error text longer than this would make the retry dialog taller than the screen.
constexpr int MAX_ERROR_LENGTH = 200;
constexpr const char* DEVICE_ID_MARK = "(device id)";

void say(const std::string& text) { rt::app::trace("GameClear: " + text); }

bool english() { return GameScreen::lang == "en"; }

const char* inLanguage(const char* en, const char* ja) { return english() ? en : ja; }

std::string q(const std::string& value) { return rt::codec::PercentEncoding::component(value); }

std::string gameKey() { return GameSetting::itemKey(GameSetting::HISCOREID); }

std::string uptime() {
    auto* app = rt::app::Application::current();
    return std::to_string(app ? app->clock().nowMs() : 0);
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    if (what.empty()) return;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Device ids are the player's identity on the score server: traces never show them, neither
// the one the device holds nor the one a reply hands out, however the reply writes it.
std::string withoutDeviceIds(std::string text) {
    static const std::regex element(R"(<mobileid(\s[^>]*)?>[\s\S]*?</mobileid\s*>)");
    text = std::regex_replace(text, element, std::string("<mobileid>") + DEVICE_ID_MARK + "</mobileid>");
    replaceAll(text, GameScreen::mobileid, DEVICE_ID_MARK);
    replaceAll(text, q(GameScreen::mobileid), DEVICE_ID_MARK);
    return text;
}
}

ComGameClear::ComGameClear(CommandList* owner) : Command(owner) {}

ComGameClear::~ComGameClear() {
    _request.cancel();
    closeDialogs();
}

std::shared_ptr<ComGameClear> ComGameClear::sendScore(CommandList& owner, int32_t total) {
    owner.score = total;
    auto com = std::dynamic_pointer_cast<ComGameClear>(owner.createCommand(CommandList::COMMANDTYPE_GAMECLEAR));
    com->sendScoreOnly = true;
    return com;
}

int ComGameClear::commandType() const { return CommandList::COMMANDTYPE_GAMECLEAR; }

void ComGameClear::update() {
    switch (step) {
    case STEP_GETSCORE: getScore(); break;
    case STEP_INPUTNAME: inputName(); break;
    case STEP_INPUTNAME2: waitName(); break;
    case STEP_SEND: send(); break;
    case STEP_WAITSCORE: waitScore(); break;
    case STEP_WAITSCORE2: waitRetry(); break;
    case STEP_FINISH: finish(); break;
    default: break;
    }
}

void ComGameClear::finalize() {
    Command::finalize();
    _request.cancel();
    closeDialogs();
    _sent = false;
    _rankDaily = _rankWeekly = _rankTotal = 0;
}

void ComGameClear::scrSizeChanged() {
    if (GameScreen::roomViewer) GameScreen::roomViewer->scrollToCenter();
}

// --- steps ---

void ComGameClear::getScore() {
    say("get score");
    _nickname.clear();
    // A portal session needs neither the query nor a name, and without a server there is none.
    if (GameSetting::serverURL.empty() || !owner()->sesId.empty()) {
        step = STEP_SEND;
        return;
    }
    step = STEP_NONE;
    request(GameSetting::serverURL + "game_getscore.php?game=" + q(gameKey()) + "&level=" +
                q(Module::intToStr(owner()->level)) + "&mobid=" + q(GameScreen::mobileid) + "&tm=" + q(uptime()),
            &ComGameClear::onGetScore, &ComGameClear::onGetScoreFault);
}

void ComGameClear::onGetScore(const rt::net::HttpResponse& response) {
    _request = {};
    const auto doc = ScoreReply::read(response.text());
    if (!doc) {
        say("the score query's reply is not the server's");
        step = STEP_SEND;
    } else if (ScoreReply::qualifies(doc->root(), owner()->score)) {
        step = STEP_INPUTNAME;
    } else {
        say("the score does not rank");
        if (sendScoreOnly)
            finished = true;
        else
            step = STEP_SEND;
    }
}

void ComGameClear::onGetScoreFault(const rt::net::HttpFault& fault) {
    _request = {};
    say("the score query failed: " + withoutDeviceIds(fault.message));
    step = STEP_SEND;
}

void ComGameClear::inputName() {
    say("input name");
    _inputText = std::make_shared<InputText>();
    if (english()) _inputText->lang = "en";
    _inputText->show(inLanguage("You've achieved a high score!", "ランキングに入りました！"),
                     inLanguage("Please Enter Your Name:", "名前を入力してください："),
                     GameScreen::nickname.empty() ? "Unknown User" : GameScreen::nickname, true, MAX_NAME_LENGTH);
    step = STEP_INPUTNAME2;
}

void ComGameClear::waitName() {
    if (_inputText->result == InputText::RESULT_NONE) return;
    if (_inputText->result == InputText::RESULT_OK) {
        _nickname = _inputText->text();
        GameScreen::nickname = _nickname;
    }
    _inputText->finalize();
    _inputText.reset();
    step = STEP_SEND;
}

void ComGameClear::send() {
    say("send score");
    submit();
}

void ComGameClear::submit() {
    _error.clear();
    _done = false;
    // Without a server there is nothing to send to: a bare service path would leave the
    // machine under whatever host name the system guessed.
    if (GameSetting::serverURL.empty()) {
        if (sendScoreOnly) finished = true;
        step = STEP_FINISH;
        return;
    }
    const CommandList& list = *owner();
    std::string identity, extra;
    if (!list.sesId.empty()) {
        identity = list.sesId;
        extra = "&sesid=" + q(identity);
    } else if (!_nickname.empty()) {
        identity = _nickname;
        extra = "&name=" + q(identity);
    }
    extra += "&mobid=" + q(GameScreen::mobileid);
    const std::string score = Module::intToStr(list.score);
    const std::string seed = list.getSeedStr();
    const std::string pcode = Module::createHashFromString(identity + gameKey() + score + seed, ScoreServerSetting::codeSuffix());
    request(GameSetting::serverURL + "game_clr.php?game=" + q(gameKey()) + "&level=" + q(Module::intToStr(list.level)) +
                "&score=" + q(score) + "&pcode=" + q(pcode) + "&code=" + q(seed) + "&tm=" + q(uptime()) + extra,
            &ComGameClear::onSendScore, &ComGameClear::onSendScoreFault);
    step = STEP_WAITSCORE;
}

void ComGameClear::onSendScore(const rt::net::HttpResponse& response) {
    _request = {};
    const std::string text = response.text();
    const auto doc = ScoreReply::read(text);
    const auto root = doc ? doc->root() : rt::xml::Element();
    const std::string newId = Module::trimString(root.child("mobileid").text());
    say("reply: " + withoutDeviceIds(text));
    _done = true;
    if (!root.child("game")) {
        const std::string error = Module::trimString(root.child("error").text());
        _error = error.empty() ? inLanguage("Unknown Error", "不明なエラー")
                               : Module::deleteString(error, MAX_ERROR_LENGTH, INT_MAX);
        return;
    }
    _sent = true;
    if (!newId.empty()) GameScreen::mobileid = newId;
    _rankDaily = ScoreReply::rank(root.child("rank_daily"));
    _rankWeekly = ScoreReply::rank(root.child("rank_weekly"));
    _rankTotal = ScoreReply::rank(root.child("rank_total"));
    messages = ScoreReply::messages(root, english());
}

void ComGameClear::onSendScoreFault(const rt::net::HttpFault& fault) {
    _request = {};
    say("sending failed: " + withoutDeviceIds(fault.message));
    _done = true;
    _error = inLanguage("Network Error", "ネットワークエラー");
}

void ComGameClear::waitScore() {
    if (!_done) return;
    const bool named = !owner()->sesId.empty() || !_nickname.empty();
    if (!_sent && named) {
        openRetryDialog();
        step = STEP_WAITSCORE2;
    } else {
        step = STEP_FINISH;
    }
}

std::pair<std::string, std::string> ComGameClear::retryMessage(const std::string& error) {
    return {inLanguage("Cannot send your score", "スコアデータ送信失敗"),
            std::string(inLanguage("failed to send your score.", "スコアデータ送信に失敗しました。")) + "\n(" + error + ")\n" +
                inLanguage("Do you want to retry?", "再試行しますか？")};
}

void ComGameClear::openRetryDialog() {
    say("ask to retry");
    _messageDlg = std::make_shared<MessageDlg>();
    _messageDlg->maxBottom = 200;
    const auto [caption, text] = retryMessage(_error);
    _messageDlg->show(caption, text, {MessageDlg::BTN_YES, MessageDlg::BTN_NO});
}

void ComGameClear::waitRetry() {
    if (_messageDlg->result == MessageDlg::BTN_NONE) return;
    const bool retry = _messageDlg->result == MessageDlg::BTN_YES;
    _messageDlg->finalize();
    _messageDlg.reset();
    if (retry) {
        say("send score again");
        submit();
    } else {
        step = STEP_FINISH;
    }
}

void ComGameClear::finish() {
    if (sendScoreOnly) {
        finished = true;
        return;
    }
    // A scene's end-of-game buttons would be asked for here; this game has no scene.
    say("finish");
    step = STEP_NONE;
}

// --- requests and dialogs ---

void ComGameClear::request(const std::string& url, void (ComGameClear::*onResult)(const rt::net::HttpResponse&),
                           void (ComGameClear::*onFault)(const rt::net::HttpFault&)) {
    // The handle is ours: finalize and the destructor cancel it, so neither callback outlives us.
    _request = rt::net::HttpClient::shared().get(
        {url, std::chrono::milliseconds(ScoreServerSetting::timeoutMs)},
        [this, onResult](const rt::net::HttpResponse& response) { (this->*onResult)(response); },
        [this, onFault](const rt::net::HttpFault& fault) { (this->*onFault)(fault); });
}

void ComGameClear::closeDialogs() {
    if (_inputText) _inputText->finalize();
    if (_messageDlg) _messageDlg->finalize();
    _inputText.reset();
    _messageDlg.reset();
}
