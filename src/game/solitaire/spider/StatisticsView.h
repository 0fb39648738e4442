#pragma once
#include <array>
#include <string>

#include "game/solitaire/spider/StatisticsData.h"

namespace rt::store {
class LocalStore;
}

// The My Records screen's class. It holds, for the whole run, the personal records of the three
// suit counts (level 1 one suit, 2 two suits, 3 four suits) and their place in the encrypted store.
class StatisticsView {
public:
    static inline const std::string MYRECORD_NAME = "myrecord";

    // The record of level 1, 2 or 3; any other level is an error (std::out_of_range).
    static StatisticsData& getRecord(int level);
    static std::string recordName(int level);   // "myrecord1" to "myrecord3"

    // The three levels in order, through the application's store or the one given. A level whose
    // item is missing or damaged keeps what it held; the others load all the same.
    static void saveToStorage();
    static void loadFromStorage();
    static void saveToStorage(rt::store::LocalStore& store);
    static void loadFromStorage(const rt::store::LocalStore& store);

private:
    static constexpr int LEVELS = 3;
    static inline std::array<StatisticsData, LEVELS> _records;
};
