#pragma once
#include <cstdint>
#include <optional>
#include <string>

class ItemFrames;
class ItemStream;
class OptionMenus;
class GenerateSetting;

// One frame record of a sequence. The base answers every getter with its neutral value; each
// kind of record overrides the getters of the fields it carries.
class ItemFrame {
public:
    explicit ItemFrame(ItemFrames* owner) : _owner(owner) {}
    virtual ~ItemFrame() = default;
    ItemFrame(const ItemFrame&) = delete;
    ItemFrame& operator=(const ItemFrame&) = delete;

    ItemFrames* owner() const { return _owner; }

    // Reads the enabled byte; records read their own fields after it. ver is the sequence's
    // own format version.
    virtual void loadFrom(ItemStream& buff, int ver);
    virtual int frameType() const { return -1; }
    virtual int32_t materialIndex() const { return 0; }
    virtual bool hFlip() const { return false; }
    virtual int32_t delay() const { return 0; }
    virtual const GenerateSetting* setting() const { return nullptr; }
    virtual std::string text() const { return ""; }
    virtual const OptionMenus* optionMenus() const { return nullptr; }
    virtual std::string name() const { return ""; }
    virtual int32_t repeatCount() const { return 0; }
    virtual int32_t repeatCountMax() const { return 0; }
    virtual std::string jumpTo() const { return ""; }
    virtual int32_t markType() const { return 0; }
    virtual int32_t calcRepeatCount() const { return 0; }
    virtual int32_t condType() const { return 0; }
    virtual std::string condValue() const { return ""; }
    // The condition value's leading decimal integer, or def.
    int32_t getCondValueInt(int32_t def) const;
    // The condition value, a date in Japan time, as ms since 1970; def when it does not parse.
    int64_t getCondValueTime(int64_t def) const;
    virtual std::optional<int64_t> condTimeSpanBegin() const { return std::nullopt; }
    virtual std::optional<int64_t> condTimeSpanEnd() const { return std::nullopt; }
    virtual int32_t opacity() const { return 0; }
    virtual int32_t opacityDelay() const { return 0; }
    virtual std::string group() const { return ""; }
    virtual std::string objName() const { return ""; }
    virtual void setObjName(const std::string&) {}
    virtual bool stopped() const { return false; }
    virtual void setStopped(bool) {}
    // Same kind and enabled; records also compare their own fields.
    virtual bool equals(const ItemFrame& p) const { return frameType() == p.frameType() && enabled == p.enabled; }
    virtual void assign(const ItemFrame& p) { enabled = p.enabled; }

    bool enabled = false;

private:
    ItemFrames* _owner;
};
