/*
 * Builds, reads, searches, compares and copies a sequence of frame records, and carries out its
 * loop records during play. Both loadFrom and assign make their records through add(), which gives
 * them this sequence as owner. During play enterLoopRecord works on the caller's index and open
 * loops and leaves the sequence itself unchanged.
 */
#include "item/frame/ItemFrames.h"

#include <algorithm>
#include <stdexcept>

#include "item/ItemStream.h"
#include "item/frame/ItemFrameBreak.h"
#include "item/frame/ItemFrameExit.h"
#include "item/frame/ItemFrameGenerate.h"
#include "item/frame/ItemFrameGroup.h"
#include "item/frame/ItemFrameImage.h"
#include "item/frame/ItemFrameJump.h"
#include "item/frame/ItemFrameLabel.h"
#include "item/frame/ItemFrameMark.h"
#include "item/frame/ItemFrameMessage.h"
#include "item/frame/ItemFrameOpacity.h"
#include "item/frame/ItemFrameRepeat.h"
#include "item/frame/ItemFrameRepeatPoint.h"
#include "item/frame/ItemFrameSelect.h"
#include "item/frame/RepeatStacks.h"
#include "rt/app/Application.h"

namespace {

constexpr size_t RECORD_BYTES = 5;   // the smallest record: its type and enabled byte

std::unique_ptr<ItemFrame> makeFrame(int tp, ItemFrames* owner) {
    switch (tp) {
    case ItemFrames::FRAMETYPE_IMAGE: return std::make_unique<ItemFrameImage>(owner);
    case ItemFrames::FRAMETYPE_GENERATE: return std::make_unique<ItemFrameGenerate>(owner);
    case ItemFrames::FRAMETYPE_MESSAGE: return std::make_unique<ItemFrameMessage>(owner);
    case ItemFrames::FRAMETYPE_REPEATPOINT: return std::make_unique<ItemFrameRepeatPoint>(owner);
    case ItemFrames::FRAMETYPE_LABEL: return std::make_unique<ItemFrameLabel>(owner);
    case ItemFrames::FRAMETYPE_SELECT: return std::make_unique<ItemFrameSelect>(owner);
    case ItemFrames::FRAMETYPE_JUMP: return std::make_unique<ItemFrameJump>(owner);
    case ItemFrames::FRAMETYPE_EXIT: return std::make_unique<ItemFrameExit>(owner);
    case ItemFrames::FRAMETYPE_REPEAT: return std::make_unique<ItemFrameRepeat>(owner);
    case ItemFrames::FRAMETYPE_MARK: return std::make_unique<ItemFrameMark>(owner);
    case ItemFrames::FRAMETYPE_BREAK: return std::make_unique<ItemFrameBreak>(owner);
    case ItemFrames::FRAMETYPE_OPACITY: return std::make_unique<ItemFrameOpacity>(owner);
    case ItemFrames::FRAMETYPE_GROUP: return std::make_unique<ItemFrameGroup>(owner);
    default: return nullptr;
    }
}

}

ItemFrames::ItemFrames() = default;
ItemFrames::~ItemFrames() = default;

ItemFrame* ItemFrames::add(int tp) {
    std::unique_ptr<ItemFrame> frame = makeFrame(tp, this);
    if (!frame) {
        rt::app::trace("Invaid Frame Type");
        return nullptr;
    }
    items.push_back(std::move(frame));
    return items.back().get();
}

void ItemFrames::loadFrom(ItemStream& buff, int ver) {
    // The sequence stores a version of its own for its records; ver, from the container, decides
    // only about the sound fields below.
    const int32_t fver = buff.readInt32();
    repeated = buff.readBool();
    repeatIndex = buff.readInt32();
    repeatCount = buff.readInt32();
    if (ver >= 101) {
        se = buff.readInt32();
        seRepeated = buff.readBool();
    }
    const int32_t n = buff.readInt32();
    // Checked before the loop, so a count that the bytes left cannot hold fails before a record is
    // made: 20 bytes allow at most 4 records.
    buff.needRecords(n, RECORD_BYTES);
    for (int32_t i = 0; i < n; ++i) {
        ItemFrame* frame = add(buff.readInt32());
        // A record does not store its length, so the reader cannot step over an unknown one to the
        // next.
        if (!frame) throw std::runtime_error("Invaid Frame Type");
        frame->loadFrom(buff, fver);
    }
}

// With several enabled labels of one name the first wins; disabled ones are passed over.
ItemFrame* ItemFrames::findLabel(const std::string& nm) const {
    for (const auto& f : items)
        if (f->frameType() == FRAMETYPE_LABEL && f->enabled && f->name() == nm) return f.get();
    return nullptr;
}

int ItemFrames::skipDisabled(int from, bool wrap) const {
    const int n = length();
    int at = from;
    // Counting tries ends the search even when it wraps and nothing is enabled. With 3 records,
    // only record 1 enabled and a wrapping search from 2, it looks at 2, then 0, then returns 1.
    for (int tries = 0; tries < n; ++tries, ++at) {
        if (at >= n) {
            if (!wrap) return at;
            at %= n;
        }
        if (items[size_t(at)]->enabled) return at;
    }
    return at;
}

bool ItemFrames::enterLoopRecord(int& index, RepeatStacks& stacks, int& lastRepeatPoint, int64_t now) const {
    const ItemFrame* f = getItem(index);
    switch (f->frameType()) {
    case FRAMETYPE_REPEATPOINT: {
        RepeatStack& stack = stacks.add(f->name());
        // Entering a repeat point again under an open name restarts that loop: a new count is
        // drawn and the passes start from 0.
        stack.index = index;
        stack.repeatCount = f->calcRepeatCount();
        stack.playCount = 0;
        lastRepeatPoint = index;
        return true;
    }
    case FRAMETYPE_REPEAT: {
        RepeatStack* stack = stacks.find(f->name());
        // A repeat without an open loop of its name is passed over, and play goes on after it.
        if (!stack) return true;
        ++stack->playCount;
        // With a count of 3, the first and second arrival go back and the third closes the loop,
        // so the body plays 3 times. A count of 0 never closes it.
        if (stack->repeatCount > 0 && stack->playCount >= stack->repeatCount) stacks.remove(stack);
        else index = stack->index;
        return true;
    }
    case FRAMETYPE_JUMP: {
        // The cast relies on makeFrame pairing FRAMETYPE_JUMP with ItemFrameJump.
        const auto* jump = static_cast<const ItemFrameJump*>(f);
        const ItemFrame* label = findLabel(jump->jumpTo());
        // The condition is asked only when the label exists; otherwise index stays on the jump
        // itself.
        if (label && jump->conditionHolds(now)) index = indexOf(label);
        return true;
    }
    // One past the last record, so the place lies beyond the sequence.
    case FRAMETYPE_BREAK: index = length(); return true;
    default: return false;
    }
}

int ItemFrames::indexOf(const ItemFrame* p) const {
    auto it = std::find_if(items.begin(), items.end(), [&](const auto& f) { return f.get() == p; });
    return it == items.end() ? -1 : int(it - items.begin());
}

int32_t ItemFrames::getFirstMaterialIndex() const {
    for (const auto& f : items)
        if (f->frameType() == FRAMETYPE_IMAGE) return f->materialIndex();
    return -1;
}

// Disabled image records count too, as they do in getFirstMaterialIndex.
bool ItemFrames::isMaterialUsed(int32_t mat) const {
    return std::any_of(items.begin(), items.end(),
                       [&](const auto& f) { return f->frameType() == FRAMETYPE_IMAGE && f->materialIndex() == mat; });
}

bool ItemFrames::equals(const ItemFrames& p) const {
    return repeated == p.repeated && repeatCount == p.repeatCount && repeatIndex == p.repeatIndex && se == p.se &&
           seRepeated == p.seRepeated &&
           std::equal(items.begin(), items.end(), p.items.begin(), p.items.end(),
                      [](const auto& a, const auto& b) { return a->equals(*b); });
}

void ItemFrames::assign(const ItemFrames& p) {
    // Without this test, items.clear() would empty the source before it is copied.
    if (&p == this) return;
    repeated = p.repeated;
    repeatIndex = p.repeatIndex;
    repeatCount = p.repeatCount;
    se = p.se;
    seRepeated = p.seRepeated;
    items.clear();
    // New records are made here rather than shared, because a record points to the sequence that
    // holds it.
    for (const auto& f : p.items) add(f->frameType())->assign(*f);
}
