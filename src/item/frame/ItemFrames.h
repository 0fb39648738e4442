#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ItemFrame;
class ItemStream;
class RepeatStacks;

// One frame sequence: a small script of frame records with its loop settings. Records keep a
// pointer to the sequence that holds them, so a sequence is never copied or moved: use assign.
class ItemFrames {
public:
    static constexpr int FRAMETYPE_IMAGE = 0;
    static constexpr int FRAMETYPE_GENERATE = 1;
    static constexpr int FRAMETYPE_MESSAGE = 2;
    static constexpr int FRAMETYPE_REPEATPOINT = 3;
    static constexpr int FRAMETYPE_LABEL = 4;
    static constexpr int FRAMETYPE_SELECT = 5;
    static constexpr int FRAMETYPE_JUMP = 6;
    static constexpr int FRAMETYPE_EXIT = 7;
    static constexpr int FRAMETYPE_REPEAT = 8;
    static constexpr int FRAMETYPE_MARK = 9;
    static constexpr int FRAMETYPE_BREAK = 10;
    static constexpr int FRAMETYPE_OPACITY = 11;
    static constexpr int FRAMETYPE_GROUP = 12;

    ItemFrames();
    ~ItemFrames();
    ItemFrames(const ItemFrames&) = delete;
    ItemFrames& operator=(const ItemFrames&) = delete;

    int length() const { return int(items.size()); }
    ItemFrame* getItem(int n) const { return items.at(size_t(n)).get(); }
    // A new record of type tp appended to the sequence; null, with a trace, for an unknown type.
    ItemFrame* add(int tp);
    // Reads one sequence; ver is the version of the container around it (the sound fields come
    // with 101 and later). Records are appended to those already held. Throws for data that ends
    // early, an unknown record type or an option block newer than this reader knows.
    void loadFrom(ItemStream& buff, int ver);
    ItemFrame* findLabel(const std::string& nm) const;
    int indexOf(const ItemFrame* p) const;
    // The first enabled record at or after `from`, looking at up to length() records. Past the
    // end the search either stops there (that index is the result) or wraps to the start; when
    // every record looked at is disabled, the index reached after length() tries.
    int skipDisabled(int from, bool wrap) const;
    // The loop records that a playing sequence has entered at `index` (REPEATPOINT, REPEAT,
    // JUMP and BREAK) take effect on the player's place and open loops; false for every other
    // record. `now` is the wall-clock time for jump conditions.
    bool enterLoopRecord(int& index, RepeatStacks& stacks, int& lastRepeatPoint, int64_t now) const;
    int32_t getFirstMaterialIndex() const;
    bool isMaterialUsed(int32_t mat) const;
    bool equals(const ItemFrames& p) const;
    void assign(const ItemFrames& p);

    bool repeated = false;
    int32_t repeatIndex = 0;
    int32_t repeatCount = 0;
    int32_t se = 0;
    bool seRepeated = false;
    std::vector<std::unique_ptr<ItemFrame>> items;
};
