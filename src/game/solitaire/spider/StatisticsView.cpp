#include "game/solitaire/spider/StatisticsView.h"

#include <stdexcept>

#include "rt/fs/Directories.h"
#include "rt/store/LocalStore.h"

namespace {

// The same store, in the same folder, that the shell keeps its records in.
rt::store::LocalStore applicationStore() {
    return rt::store::LocalStore(rt::fs::Directories::current().userDirectory().root());
}

}

StatisticsData& StatisticsView::getRecord(int level) {
    if (level < 1 || level > LEVELS) throw std::out_of_range("no records for level " + std::to_string(level));
    return _records[std::size_t(level - 1)];
}

std::string StatisticsView::recordName(int level) { return MYRECORD_NAME + std::to_string(level); }

void StatisticsView::saveToStorage() {
    auto store = applicationStore();
    saveToStorage(store);
}

void StatisticsView::loadFromStorage() { loadFromStorage(applicationStore()); }

void StatisticsView::saveToStorage(rt::store::LocalStore& store) {
    for (int level = 1; level <= LEVELS; ++level) getRecord(level).saveToStorage(store, recordName(level));
}

void StatisticsView::loadFromStorage(const rt::store::LocalStore& store) {
    for (int level = 1; level <= LEVELS; ++level) getRecord(level).loadFromStorage(store, recordName(level));
}
