#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rt/app/Application.h"
#include "rt/tween/Handle.h"

class CommandList;
class KeyArray;
namespace rt::gpu {
class Sprite;
}
namespace rt::xml {
class Document;
class Element;
}

// The base of every game command. Its owner drives update once per frame while the command is
// current; the command walks its own step machine, parking in step -1 while a black-level fade or
// a one-shot wait runs. Both waits are cancelled by finalize and by destruction, so neither ever
// calls into a finalized or released command.
class Command {
public:
    static constexpr int STEP_NONE = -1;

    explicit Command(CommandList* owner);
    virtual ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    CommandList* owner() const { return _owner; }

    // A linear fade of the overlay's black level to n over tm seconds; onDone runs when it ends.
    // An inactive handle, and no call of onDone, when there is nothing to fade (no overlay, or
    // the level is already n). Cancelling the handle stops the fade where it stands.
    static rt::tween::Handle fadeBlackLevel(double n, double tm, std::function<void()> onDone);

    // The same fade for a step machine: it waits at STEP_NONE with nxstep stored in nextStep while
    // the fade, kept in fadeSlot, runs onDone at its end; with nothing to fade it goes to nxstep.
    static void waitForBlackLevel(double n, double tm, int nxstep, int& step, int& nextStep,
                                  rt::tween::Handle& fadeSlot, std::function<void()> onDone);

    virtual int commandType() const { return -1; }
    virtual void assign(const Command& p);
    virtual int index() const;                      // -1 when the owner does not list it
    virtual void loadFromXml(const rt::xml::Element& xml, int ver = 0);
    virtual void listupItemUrls(KeyArray& urls);

    virtual void prepare();
    virtual void update();                          // the base finishes the command at once
    virtual void initialize();
    virtual void finalize();
    virtual void scrSizeChanged();

    virtual void setRoomScrollEnabled(bool f);
    virtual void restoreRoomScrollEnabled();
    virtual bool callAfterFinishing() const { return false; }
    virtual std::string playStatus() const { return "none"; }   // "none": nothing to save
    virtual bool checkPlayStatus() { return false; }
    virtual void terminate();

    virtual void beginTitle();
    virtual void updateTitle();
    virtual void endTitle();
    virtual void showTitle();
    virtual void hideTitle(bool delbg);
    virtual void beginShop();
    virtual void beginOption(const std::shared_ptr<rt::gpu::Sprite>& spr);
    virtual void endOption();
    virtual void beginHelp();
    virtual void beginMore();
    virtual void saveConfigToObject(std::any& data);
    virtual void loadConfigFromObject(const std::any& data);
    virtual void saveConfigToArray(std::vector<std::string>& data);
    virtual void loadConfigFromXml(const rt::xml::Document& data);
    virtual void resetTitleButtonPos();
    virtual void resetScreenScale();
    virtual void beginHiscore();
    virtual void endHiscore();

    bool mute = false;
    bool prepared = true;

protected:
    virtual void onBlackLevelChanged();
    virtual void changeBlackLevel(double n, double tm, int nxstep);
    virtual void onTimer();
    virtual void wait(int tm, int nxstep);
    // Drops a wait still running, so that it never sets the step of what replaced it.
    void cancelWait();

    int step = 0;
    int nextStep = 0;

private:
    void cancelWaits();

    CommandList* _owner;                 // the list outlives every command it holds or makes
    bool _savedScrollEnabled = true;
    rt::tween::Handle _blackTween;
    rt::app::Subscription _timer;
};
