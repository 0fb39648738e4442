#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/Command.h"
#include "rt/net/RequestHandle.h"

class InputText;
class MessageDlg;
namespace rt::net {
struct HttpFault;
struct HttpResponse;
}

// The game-clear command: asks the score server whether the owner's score would rank, lets the
// player enter a name when it would, submits the score, offers a retry when a named submission
// fails, and collects the server's record and rank lines.
//
// In send-score-only mode its requester drives it outside the command list: sendScore makes it,
// the requester calls update once per frame until finished, reads messages, then finalizes it.
// Finalizing (or releasing) it at any time cancels its pending request and closes its dialog.
class ComGameClear : public Command {
public:
    static constexpr int STEP_NONE = -1;
    static constexpr int STEP_GETSCORE = 0;
    static constexpr int STEP_INPUTNAME = 10000;
    static constexpr int STEP_INPUTNAME2 = 11000;
    static constexpr int STEP_SEND = 20000;
    static constexpr int STEP_WAITSCORE = 200000;
    static constexpr int STEP_WAITSCORE2 = 201000;
    static constexpr int STEP_FINISH = 300000;

    static constexpr int MAX_NAME_LENGTH = 20;

    explicit ComGameClear(CommandList* owner);
    ~ComGameClear() override;

    // A send-score-only command for a won game's total: the total becomes the owner's score and
    // the command is made by type, outside the owner's list.
    static std::shared_ptr<ComGameClear> sendScore(CommandList& owner, int32_t total);

    int commandType() const override;
    void update() override;
    void finalize() override;
    void scrSizeChanged() override;

    // The retry dialog's caption and its three lines for a failure's error text, in the
    // language of the screen.
    static std::pair<std::string, std::string> retryMessage(const std::string& error);

    int currentStep() const { return step; }
    bool sent() const { return _sent; }
    const std::string& error() const { return _error; }   // of the last submission; "" before
    int32_t dailyRank() const { return _rankDaily; }
    int32_t weeklyRank() const { return _rankWeekly; }
    int32_t totalRank() const { return _rankTotal; }
    const std::shared_ptr<InputText>& nameDialog() const { return _inputText; }
    const std::shared_ptr<MessageDlg>& retryDialog() const { return _messageDlg; }

    bool sendScoreOnly = false;
    bool finished = false;                 // never cleared
    std::vector<std::string> messages;     // changed only by a successful submission

private:
    void getScore();
    void inputName();
    void waitName();
    void send();
    void waitScore();
    void waitRetry();
    void finish();

    void submit();
    void request(const std::string& url, void (ComGameClear::*onResult)(const rt::net::HttpResponse&),
                 void (ComGameClear::*onFault)(const rt::net::HttpFault&));
    void onGetScore(const rt::net::HttpResponse& response);
    void onGetScoreFault(const rt::net::HttpFault& fault);
    void onSendScore(const rt::net::HttpResponse& response);
    void onSendScoreFault(const rt::net::HttpFault& fault);
    void closeDialogs();
    void openRetryDialog();

    std::string _nickname;
    std::string _error;
    bool _sent = false;
    bool _done = false;
    int32_t _rankDaily = 0;
    int32_t _rankWeekly = 0;
    int32_t _rankTotal = 0;
    std::shared_ptr<InputText> _inputText;
    std::shared_ptr<MessageDlg> _messageDlg;
    rt::net::RequestHandle _request;
};
