#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "item/frame/ItemFrameKind.h"
#include "item/frame/ItemFrames.h"

// Goes to a label when its condition holds: always, by chance, before or after a date, or
// inside or outside a span of the day.
class ItemFrameJump : public ItemFrameKind<ItemFrameJump, ItemFrames::FRAMETYPE_JUMP> {
public:
    static constexpr int32_t ifctNone = 0;
    static constexpr int32_t ifctBeforeAction = 1;
    static constexpr int32_t ifctNotBeforeAction = 2;
    static constexpr int32_t ifctRandom = 3;
    static constexpr int32_t ifctBeforeDate = 4;
    static constexpr int32_t ifctAfterDate = 5;
    static constexpr int32_t ifctTimeSpan = 6;
    static constexpr int32_t ifctNotTimeSpan = 7;

    using ItemFrameKind::ItemFrameKind;
    void loadFrom(ItemStream& buff, int ver) override;
    std::string jumpTo() const override { return _jumpTo; }
    int32_t condType() const override { return _condType; }
    std::string condValue() const override { return _condValue; }
    // The span's times of day on today's local date; none when absent or unreadable.
    std::optional<int64_t> condTimeSpanBegin() const override;
    std::optional<int64_t> condTimeSpanEnd() const override;
    const std::optional<std::string>& timeSpanBegin() const { return _timeSpanBegin; }
    const std::optional<std::string>& timeSpanEnd() const { return _timeSpanEnd; }
    // Whether the jump is taken at the wall-clock instant now (ms since 1970).
    bool conditionHolds(int64_t now) const;

    auto fields() const { return std::tie(_jumpTo, _condType, _condValue, _timeSpanBegin, _timeSpanEnd); }
    auto fields() { return std::tie(_jumpTo, _condType, _condValue, _timeSpanBegin, _timeSpanEnd); }

private:
    bool inSpan(int64_t now) const;

    std::string _jumpTo;
    int32_t _condType = ifctNone;
    std::string _condValue;
    std::optional<std::string> _timeSpanBegin;
    std::optional<std::string> _timeSpanEnd;
};
