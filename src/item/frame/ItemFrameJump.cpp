/*
 * Reads a jump record and decides whether the jump is taken. loadFrom splits a span condition into
 * two texts, which are turned into times anew on each query, so the span follows the current day.
 * conditionHolds compares dates and spans with the caller's now.
 */
#include "item/frame/ItemFrameJump.h"

#include "item/ItemStream.h"
#include "rt/app/DateText.h"
#include "rt/app/Random.h"
#include "rt/app/WallClock.h"

namespace {

std::optional<int64_t> timeToday(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return rt::app::DateText::parseTimeToday(*text, rt::app::WallClock::nowMs());
}

}

void ItemFrameJump::loadFrom(ItemStream& buff, int ver) {
    ItemFrame::loadFrom(buff, ver);
    _jumpTo = buff.readString();
    // Older records end here; a new object then keeps ifctNone and jumps unconditionally.
    if (ver < 108) return;
    _condType = buff.readInt32();
    _condValue = buff.readString();
    if (_condType != ifctTimeSpan && _condType != ifctNotTimeSpan) return;
    const size_t amp = _condValue.find('&');
    _timeSpanBegin = _condValue.substr(0, amp);
    // For "9:00&18:00" amp is 4 and the end is "18:00"; a second & would cut off what follows it.
    if (amp != std::string::npos) _timeSpanEnd = _condValue.substr(amp + 1, _condValue.find('&', amp + 1) - amp - 1);
}

std::optional<int64_t> ItemFrameJump::condTimeSpanBegin() const { return timeToday(_timeSpanBegin); }

std::optional<int64_t> ItemFrameJump::condTimeSpanEnd() const { return timeToday(_timeSpanEnd); }

bool ItemFrameJump::inSpan(int64_t now) const {
    const std::optional<int64_t> begin = condTimeSpanBegin(), end = condTimeSpanEnd();
    // A span of 22:00 to 06:00 fails this test; 23:00 then matches by its begin and 05:00 by its
    // end.
    if (begin && end && *begin <= *end) return *begin <= now && now <= *end;
    // A span that runs past midnight, or one with a missing end.
    return (begin && now >= *begin) || (end && now <= *end);
}

bool ItemFrameJump::conditionHolds(int64_t now) const {
    switch (_condType) {
    case ifctRandom: {
        const int32_t v = getCondValueInt(0);
        return v > 0 && rt::app::Random::next() * 100 < v;
    }
    case ifctBeforeDate: {
        const int64_t t = getCondValueTime(-1);
        // The default of -1 marks an unreadable date, which does not jump.
        return t >= 0 && now <= t;
    }
    case ifctAfterDate: {
        const int64_t t = getCondValueTime(-1);
        return t >= 0 && now >= t;
    }
    case ifctTimeSpan: return inSpan(now);
    case ifctNotTimeSpan: return !inSpan(now);
    default: return true;
    }
}
