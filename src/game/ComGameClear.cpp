/*
 * Closes a cleared game: it sends the score to the server and plays a scene of caption, credits
 * and author line. Each call of update runs the method chosen by step, and that method or a reply
 * handler picks the next step. send starts the request and the scene together; the reply waits in
 * _done, _sent and _error until the scene is over and waitScore reads them. With sendScoreOnly
 * there is no scene and the command marks itself finished. The request, dialogs, tweens and
 * pictures belong to the command and are let go in finalize and the destructor.
 */
#include "game/ComGameClear.h"

#include <chrono>
#include <climits>
#include <regex>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/GameSound.h"
#include "game/GameSoundFactory.h"
#include "game/InputText.h"
#include "game/MessageDlg.h"
#include "game/ScoreReply.h"
#include "game/SceneTextImage.h"
#include "game/ScoreServerSetting.h"
#include "game/StaffRoll.h"
#include "general/Module.h"
#include "room/RoomViewer.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/codec/PercentEncoding.h"
#include "rt/draw/GlowFilter.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Image.h"
#include "rt/net/HttpClient.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"
#include "rt/xml/Element.h"

namespace {

// A server's error text longer than this would make the retry dialog taller than the screen.
constexpr int MAX_ERROR_LENGTH = 200;
constexpr const char* DEVICE_ID_MARK = "(device id)";

void say(const std::string& text) { rt::app::trace("GameClear: " + text); }

bool english() { return GameScreen::lang == "en"; }

const char* inLanguage(const char* en, const char* ja) { return english() ? en : ja; }

std::string q(const std::string& value) { return rt::codec::PercentEncoding::component(value); }

std::string gameKey() { return GameSetting::itemKey(GameSetting::HISCOREID); }

// Milliseconds from the application's clock as text, or "0" when there is no current application.
std::string uptime() {
    auto* app = rt::app::Application::current();
    return std::to_string(app ? app->clock().nowMs() : 0);
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    // An empty search text is found at every position, so the loop would never end. It does occur:
    // withoutDeviceIds passes GameScreen::mobileid, which may be empty.
    if (what.empty()) return;
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again: "a" to "aa" turns "a" into "aa" and stops.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Device ids are the player's identity on the score server: traces never show them, neither
// the one the device holds nor the one a reply hands out, however the reply writes it.
std::string withoutDeviceIds(std::string text) {
    // [\s\S] also matches line breaks, and the lazy *? ends at the first closing tag, so text
    // between two such elements is kept.
    static const std::regex element(R"(<mobileid(\s[^>]*)?>[\s\S]*?</mobileid\s*>)");
    text = std::regex_replace(text, element, std::string("<mobileid>") + DEVICE_ID_MARK + "</mobileid>");
    // The held id is masked as it stands and percent-encoded, the form in which the request
    // addresses carry it.
    replaceAll(text, GameScreen::mobileid, DEVICE_ID_MARK);
    replaceAll(text, q(GameScreen::mobileid), DEVICE_ID_MARK);
    return text;
}

std::string portalAccount() { return GameSetting::siteScreenName(std::string(GameSetting::DEFAULT_SCREEN_NAME)); }

std::shared_ptr<rt::draw::TextField> sceneField(double size, uint32_t color, bool bold = false) {
    auto field = std::make_shared<rt::draw::TextField>();
    field->setDefaultTextFormat(rt::draw::TextFormat(GameScreen::fontFace, size, color, bold));
    field->setMultiline(true);
    field->setWordWrap(false);
    field->setSelectable(false);
    field->setAutoSize(rt::draw::TextField::AutoSize::Left);
    return field;
}

rt::tween::Handle play(std::shared_ptr<rt::tween::Tween> tween) { return rt::tween::Juggler::main().add(std::move(tween)); }
}

ComGameClear::ComGameClear(CommandList* owner) : Command(owner) {}

ComGameClear::~ComGameClear() {
    _request.cancel();
    closeDialogs();
    // Stops the jingle as well, so it comes before the sound is removed from the factory.
    releaseScene();
    GameSoundFactory::remove(_jingleSound);
}

std::shared_ptr<ComGameClear> ComGameClear::sendScore(CommandList& owner, int32_t total) {
    // The score travels through the owner: onGetScore and submit read owner()->score, not a field
    // of the command. The command then takes the usual way from query to reply, while
    // sendScoreOnly keeps send from starting the scene and lets finish end the command.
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
    case STEP_CAPTION: showCaption(); break;
    case STEP_STAFFROLL: holdCaption(); break;
    case STEP_STAFFROLL2: rollCredits(); break;
    case STEP_STAFFROLL3: moveCredits(); break;
    case STEP_STAFFROLL4: showAuthorCredit(); break;
    case STEP_STAFFROLL5: holdAuthorCredit(); break;
    case STEP_FINISH2: finish2(); break;
    // STEP_NONE lands here: the command idles until a reply handler or another caller sets a new
    // step.
    default: break;
    }
}

void ComGameClear::finalize() {
    Command::finalize();
    // Cancelled before the results are cleared, so that a late reply cannot fill them in again.
    _request.cancel();
    closeDialogs();
    _sent = false;
    _rankDaily = _rankWeekly = _rankTotal = 0;
    releaseScene();
}

void ComGameClear::scrSizeChanged() {
    if (GameScreen::roomViewer) GameScreen::roomViewer->scrollToCenter();
    // Only the banner needs moving, and bannerY reads the image's height, so there must be one.
    // The tween joins _sceneTweens so that releaseScene cancels it with the others.
    if (!_rankImage) return;
    auto move = rt::tween::Tween::create(_rankImage, 0.3, rt::tween::Easing::InOutBack);
    move->moveTo((GameScreen::scrWidth - _rankImage->width()) / 2, bannerY());
    _sceneTweens.push_back(play(move));
}

void ComGameClear::assign(const Command& p) {
    Command::assign(p);
    const auto* other = dynamic_cast<const ComGameClear*>(&p);
    if (!other) return;
    caption = other->caption;
    // Goes through setJingle, so this command adds a sound of its own instead of sharing the
    // other's.
    setJingle(other->_jingle);
}

void ComGameClear::loadFromXml(const rt::xml::Element& xml, int ver) {
    Command::loadFromXml(xml, ver);
    caption = xml.child("Caption").text();
    const int64_t n = xml.child("Jingle").integer().value_or(0);
    // A number that does not fit an int counts as 0, like a missing element, instead of being cut
    // to some other number: 3000000000 becomes 0.
    setJingle(n < INT_MIN || n > INT_MAX ? 0 : int(n));
}

void ComGameClear::setJingle(int n) {
    // The same number keeps the loaded sound, and a jingle that is playing is not interrupted.
    if (n == _jingle) return;
    if (_jingleSound) _jingleSound->stopEx();
    GameSoundFactory::remove(_jingleSound);
    _jingleSound.reset();
    _jingle = n;
    // Number 3 loads "sound/jingle3.mp3"; JINGLE_NONE leaves _jingleSound null, which the other
    // methods check for.
    if (n != GameSetting::JINGLE_NONE) _jingleSound = GameSoundFactory::add("sound/jingle" + std::to_string(n) + ".mp3");
}

// --- steps ---

void ComGameClear::getScore() {
    say("get score");
    // A name from an earlier run must not go out with this score.
    _nickname.clear();
    // A portal session needs neither the query nor a name, and without a server there is none.
    if (GameSetting::serverURL.empty() || !owner()->sesId.empty()) {
        step = STEP_SEND;
        return;
    }
    // Set before the request is made, because its handlers choose the next step and must have the
    // last word.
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
        // An unreadable reply does not lose the score: it is sent all the same, only without
        // asking for a name.
        step = STEP_SEND;
    } else if (ScoreReply::qualifies(doc->root(), owner()->score)) {
        step = STEP_INPUTNAME;
    } else {
        say("the score does not rank");
        // A score that does not rank ends a command that only sends. The full command still goes
        // on to send, because the scene is started there.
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
    // Polled on each update until the player has answered.
    if (_inputText->result == InputText::RESULT_NONE) return;
    // On any other answer _nickname stays empty: the score goes out without a name, and waitScore
    // will not offer a retry if sending fails.
    if (_inputText->result == InputText::RESULT_OK) {
        _nickname = _inputText->text();
        // Remembered so that the next name dialog starts with it.
        GameScreen::nickname = _nickname;
    }
    _inputText->finalize();
    _inputText.reset();
    step = STEP_SEND;
}

void ComGameClear::send() {
    say("send score");
    submit();
    // The request is already under way when the scene begins. The scene has its own steps from
    // STEP_CAPTION on, and holdAuthorCredit leads back to the reply.
    if (!sendScoreOnly && !_sceneStarted) startScene();
}

void ComGameClear::submit() {
    _error.clear();
    // Cleared before the request, so that waitScore cannot take the result of an earlier attempt
    // for this one.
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
    // A portal session goes before a typed name, and with neither the identity is empty and only
    // the device id goes along.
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
    // The hash covers the plain values, joined without separators, while the address carries them
    // percent-encoded. Identity "Ann", key "g1", score "1200" and seed "77" are hashed as
    // "Anng1120077". The order is part of the agreement with the server, so both ends must keep
    // it.
    const std::string pcode = Module::createHashFromString(identity + gameKey() + score + seed, ScoreServerSetting::codeSuffix());
    request(GameSetting::serverURL + "game_clr.php?game=" + q(gameKey()) + "&level=" + q(Module::intToStr(list.level)) +
                "&score=" + q(score) + "&pcode=" + q(pcode) + "&code=" + q(seed) + "&tm=" + q(uptime()) + extra,
            &ComGameClear::onSendScore, &ComGameClear::onSendScoreFault);
    // Can follow the request, unlike in getScore: these handlers leave step alone and report
    // through _done.
    step = STEP_WAITSCORE;
}

void ComGameClear::onSendScore(const rt::net::HttpResponse& response) {
    _request = {};
    const std::string text = response.text();
    const auto doc = ScoreReply::read(text);
    // An unreadable reply becomes an empty element, which has no "game" child and so ends as an
    // unknown error below.
    const auto root = doc ? doc->root() : rt::xml::Element();
    const std::string newId = Module::trimString(root.child("mobileid").text());
    // Traced before the new id is stored, so a new id is masked by its element and the old one by
    // its value.
    say("reply: " + ScoreReply::excerpt(withoutDeviceIds(text)));
    _done = true;
    // The "game" element is what marks an accepted score; without it _sent stays false and the
    // ranks, messages and device id stay as they were.
    if (!root.child("game")) {
        const std::string error = Module::trimString(root.child("error").text());
        _error = error.empty() ? inLanguage("Unknown Error", "不明なエラー")
                               : Module::deleteString(error, MAX_ERROR_LENGTH, INT_MAX);
        return;
    }
    _sent = true;
    // A reply without an id keeps the one the device holds.
    if (!newId.empty()) GameScreen::mobileid = newId;
    _rankDaily = ScoreReply::rank(root.child("rank_daily"));
    _rankWeekly = ScoreReply::rank(root.child("rank_weekly"));
    _rankTotal = ScoreReply::rank(root.child("rank_total"));
    messages = ScoreReply::messages(root, english());
    // The banner is shown as soon as the reply comes, even in the middle of the scene, and not a
    // second time while one exists.
    if (!sendScoreOnly && !messages.empty() && !_rankImage) showRankBanner();
}

void ComGameClear::onSendScoreFault(const rt::net::HttpFault& fault) {
    _request = {};
    say("sending failed: " + withoutDeviceIds(fault.message));
    // A failure also counts as done; _sent, still false, tells waitScore that the score did not
    // arrive.
    _done = true;
    _error = inLanguage("Network Error", "ネットワークエラー");
}

void ComGameClear::waitScore() {
    if (!_done) return;
    // The player is asked to retry only for a score with a session or a name. A failed anonymous
    // score goes quietly to STEP_FINISH.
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
        // Calls submit and not send, so only the request is repeated; step returns to
        // STEP_WAITSCORE and the dialog may come again.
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
    say("finish");
    owner()->createReplayButton();
    // The full command does not set finished here; it stays idle with its scene in place behind
    // the replay button.
    step = STEP_NONE;
}

// --- the scene ---

void ComGameClear::startScene() {
    say("scene");
    _sceneStarted = true;
    auto fade = std::make_shared<rt::tween::Tween>(0.5);
    // This tween has no target object: it reads and writes the music's fade volume through the two
    // functions and brings it to 0 in half a second.
    fade->animate([] { return GameScreen::BGMFadeVolume(); }, [](double v) { GameScreen::setBGMFadeVolume(v); }, 0);
    _sceneTweens.push_back(play(fade));
    changeBlackLevel(0.7, 0.5, STEP_CAPTION);
    // Comes before setCaption, which reads this format. Size 0 asks for auto size, and glow -0.25
    // makes the blur a quarter of the size found, 15 at size 60.
    GameScreen::captionFormat(0, 0xFFFFFF, GameScreen::CAPTION_HALIGN_CENTER, GameScreen::CAPTION_VALIGN_MIDDLE, 10, 1,
                              -0.25, 0x2D4FAF, "slideup");
    GameScreen::setCaption(caption);
    owner()->createIconBanner();
}

void ComGameClear::showCaption() {
    // The jingle follows the music switch, not only the volume; with music off the caption is held
    // just as long in silence.
    if (_jingleSound && GameScreen::BGM_ON) {
        _jingleSound->setVolume(GameScreen::volume());
        _jingleSound->playEx();
    }
    _countDown = CAPTION_TIME;
    step = STEP_STAFFROLL;
}

void ComGameClear::holdCaption() {
    _countDown -= owner()->curTime;
    if (_countDown > 0) return;
    // Empty text starts the caption's fade-out, and rollCredits waits for its end so that the two
    // do not overlap.
    GameScreen::setCaption("");
    step = STEP_STAFFROLL2;
}

void ComGameClear::rollCredits() {
    if (GameScreen::captionTweening()) return;
    std::vector<std::string> authors;
    // With the roll stopped or no room viewer the list stays empty, and the scene goes straight to
    // the author's line.
    if (!stopStaffRoll && GameScreen::roomViewer)
        authors = StaffRoll::itemAuthors(GameScreen::roomViewer->itemBmps, owner()->gameSetting->authorScreenName,
                                         portalAccount());
    if (authors.empty()) {
        step = STEP_STAFFROLL4;
        return;
    }
    auto field = sceneField(28, 0xFFFFFF);
    field->setHtmlText(StaffRoll::creditsHtml(authors));
    _staffImage = SceneTextImage::create(*field);
    _staffHeight = _staffImage->height();
    step = STEP_STAFFROLL3;
}

void ComGameClear::moveCredits() {
    // curTime is in milliseconds and the speed in pixels per second: at a speed of 50, an update
    // of 20 ms moves the text up by 1 px.
    _staffImage->setY(_staffImage->y() - CREDITS_SPEED * owner()->curTime / 1000.0);
    // The roll is over once its lower edge has passed the top of the screen: a 300 px high picture
    // is released at y -300 or less.
    if (_staffImage->y() > -_staffHeight) return;
    SceneTextImage::release(_staffImage);
    step = STEP_STAFFROLL4;
}

void ComGameClear::showAuthorCredit() {
    GameScreen::captionFormat(28);
    _countDown = AUTHOR_CREDIT_TIME;
    const GameSetting& setting = *owner()->gameSetting;
    if (setting.authorScreenName != portalAccount())
        GameScreen::setCaption(StaffRoll::authorCreditHtml(setting.authorName));
    else
        _countDown = 0;
    step = STEP_STAFFROLL5;
}

void ComGameClear::holdAuthorCredit() {
    // The countdown starts only after the caption's entry has ended, so the line stands still for
    // its full time.
    if (GameScreen::captionTweening()) return;
    _countDown -= owner()->curTime;
    if (_countDown > 0) return;
    // The scene meets the reply here. If it came earlier, waitScore goes on at once; without a
    // server nothing was sent and there is no reply to wait for.
    step = GameSetting::serverURL.empty() ? STEP_FINISH : STEP_WAITSCORE;
}

// Reached by no step of this game: the wait that led here from the buttons is switched off.
void ComGameClear::finish2() {
    GameScreen::setCaption("");
    owner()->showRecommend();
    step = STEP_NONE;
}

// Needs a _rankImage. With a 600 px high screen and an 80 px high banner it gives 500, leaving 20
// px below.
double ComGameClear::bannerY() const { return GameScreen::scrHeight - 20 - _rankImage->height(); }

// The lines come from the server: they are set as plain text.
void ComGameClear::showRankBanner() {
    if (!GameScreen::scrBase) return;
    std::string text;
    for (const auto& line : messages) text += (text.empty() ? "" : "\n") + line;
    auto field = sceneField(16, 0xFFEF39, true);
    rt::draw::TextFormat spacing;
    spacing.leading = 8;
    spacing.align = rt::draw::TextFormat::Align::Left;
    // Overlaid on the field's own format, so the face, size, colour and weight from sceneField
    // remain.
    field->setDefaultTextFormat(field->defaultTextFormat().overlaid(spacing));
    field->setText(text);
    field->setFilters({rt::draw::GlowFilter(0xFF0000, 1, 2, 2)});
    _rankImage = SceneTextImage::create(*field);
    auto rise = rt::tween::Tween::create(_rankImage, 0.6, rt::tween::Easing::InOutBack);
    rise->animate(rt::tween::Property::Y, bannerY());
    auto fade = rt::tween::Tween::create(_rankImage, 0.6);
    // The fade waits for the 0.6 s rise and 5 s of standing still, so the banner is gone 6.2 s
    // after it appeared.
    fade->setDelay(0.6 + 5).fadeTo(0);
    _sceneTweens.push_back(play(rise));
    _sceneTweens.push_back(play(fade));
}

void ComGameClear::releaseScene() {
    // Tweens are cancelled before the pictures they move are released. Clearing _sceneStarted at
    // the end lets a later run play the scene again.
    for (auto& tween : _sceneTweens) tween.cancel();
    _sceneTweens.clear();
    SceneTextImage::release(_rankImage);
    SceneTextImage::release(_staffImage);
    if (_jingleSound) _jingleSound->stopEx();
    _sceneStarted = false;
}

// --- requests and dialogs ---

void ComGameClear::request(const std::string& url, void (ComGameClear::*onResult)(const rt::net::HttpResponse&),
                           void (ComGameClear::*onFault)(const rt::net::HttpFault&)) {
    // The handle is ours: finalize and the destructor cancel it, so neither callback outlives us.
    _request = rt::net::HttpClient::shared().get(
        {url, std::chrono::milliseconds(ScoreServerSetting::timeoutMs), ScoreServerSetting::MAX_REPLY_BYTES},
        [this, onResult](const rt::net::HttpResponse& response) { (this->*onResult)(response); },
        [this, onFault](const rt::net::HttpFault& fault) { (this->*onFault)(fault); });
}

void ComGameClear::closeDialogs() {
    // Either dialog may be missing. One that is still open is finalized before its pointer is
    // dropped, as in waitName and waitRetry.
    if (_inputText) _inputText->finalize();
    if (_messageDlg) _messageDlg->finalize();
    _inputText.reset();
    _messageDlg.reset();
}
