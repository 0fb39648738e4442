/*
 * Keeps play statistics and two ranked tables, and turns them into XML text and back for the
 * store. toXml and loadFromXml have to agree on the element names. Loading is lenient: a counter
 * or average that does not read keeps its present value, while both tables are replaced by the
 * entries that do read. The tables share one order and one way of entering, steered by a flag for
 * whether higher or lower is better, so a table must be given the same flag at load and at update.
 */
#include "game/solitaire/spider/StatisticsData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "general/DecimalText.h"
#include "rt/app/Application.h"
#include "rt/store/LocalStore.h"
#include "rt/xml/Document.h"
#include "rt/xml/TextNumber.h"

namespace {

// The dates a clock can give: a hundred million days either side of 1970.
constexpr double DATE_LIMIT = 8.64e15;

// The table order: the better value first, equal values older first.
bool before(const HighScoreData& a, const HighScoreData& b, bool highFirst) {
    if (a.score != b.score) return highFirst ? a.score > b.score : a.score < b.score;
    return a.date < b.date;
}

void sortTable(std::vector<HighScoreData>& table, bool highFirst) {
    // Stable, so entries equal in both value and date keep the order they had.
    std::stable_sort(table.begin(), table.end(),
                     [highFirst](const HighScoreData& a, const HighScoreData& b) { return before(a, b, highFirst); });
}

// A count that a damaged or very old record could hold at the top of its range stays there.
void countOne(std::int32_t& counter) {
    if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
}

std::optional<double> finiteNumber(std::string_view text) {
    const auto value = rt::xml::TextNumber::leadingNumber(text);
    // NaN or infinity counts as unreadable: as an average it would spoil each later running mean,
    // and a NaN date would break the ordering that sorting needs.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<double> readDate(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const auto value = finiteNumber(*text);
    if (!value || std::abs(*value) > DATE_LIMIT) return std::nullopt;
    // The fraction is dropped here just as tableText drops it when writing.
    return std::trunc(*value);
}

// A count below 0 is damage: taken, it would let the win count reach 0 and a mean divide by it.
void readCounter(const rt::xml::Element& root, const char* name, std::int32_t& counter) {
    const auto value = DecimalText::leadingInt32(root.child(name).text());
    if (value && *value >= 0) counter = *value;
}

void readAverage(const rt::xml::Element& root, const char* name, double& average) {
    if (const auto value = finiteNumber(root.child(name).text())) average = *value;
}

std::vector<HighScoreData> readTable(const rt::xml::Element& root, const char* name, bool highFirst, int& skipped) {
    std::vector<HighScoreData> table;
    for (const auto& element : root.children(name)) {
        const auto date = readDate(element.attribute("Date"));
        const auto value = DecimalText::leadingInt32(element.text());
        if (!date || !value) {
            ++skipped;
            continue;
        }
        table.emplace_back(*value, *date);
    }
    // The document may list its entries in another order, while the ranks and the display expect
    // the best first. A table of more than ten is not cut here but at the next enterTable.
    sortTable(table, highFirst);
    return table;
}

std::string tableText(const std::vector<HighScoreData>& table, const char* name, const char* separator) {
    std::string text;
    for (const auto& entry : table) {
        text += std::string("<") + name + " Date=\"" + DecimalText::shortest(std::trunc(entry.date)) + "\">" +
                std::to_string(entry.score) + "</" + name + ">" + separator;
    }
    return text;
}

std::string counterLine(const char* name, const std::string& value) {
    return std::string("<") + name + ">" + value + "</" + name + ">\n";
}

// Enters one entry and gives its competition rank, or 0. Only the value decides whether it
// reaches a full table: an entry equal to the last one does not enter.
int enterTable(std::vector<HighScoreData>& table, const HighScoreData& entry, bool highFirst) {
    // Both the look at the last entry and the binary search below need a sorted table, and the
    // tables are public, so other code may have changed them.
    sortTable(table, highFirst);
    // A record written elsewhere may hold more than ten: the table keeps its best ten, whether
    // or not the new entry reaches it.
    if (table.size() > std::size_t(StatisticsData::HIGHSCORE_CAPA)) table.resize(StatisticsData::HIGHSCORE_CAPA);
    if (int(table.size()) >= StatisticsData::HIGHSCORE_CAPA) {
        const std::int32_t last = table.back().score;
        // A full table ending in a score of 500 refuses 500 and takes 501; one of times ending in
        // 500 takes 499. A table with fewer than ten entries takes any value.
        if (highFirst ? entry.score <= last : entry.score >= last) return 0;
    }
    // The upper bound puts the new entry behind those with the same value and the same or an
    // earlier date, so the older one keeps its place.
    const auto at = std::upper_bound(table.begin(), table.end(), entry,
                                     [highFirst](const HighScoreData& a, const HighScoreData& b) { return before(a, b, highFirst); });
    const auto position = std::size_t(at - table.begin());
    table.insert(at, entry);
    // This can only drop the old last entry: in a full table the new one has beaten it and lies
    // further up, so position stays valid.
    if (table.size() > std::size_t(StatisticsData::HIGHSCORE_CAPA)) table.resize(StatisticsData::HIGHSCORE_CAPA);
    // Finds the first entry that shares the new value. With scores 900, 800, 800 and the new one
    // at position 2, rank stops at 1 and the result is 2.
    std::size_t rank = 0;
    for (std::size_t i = 0; i <= position; ++i) {
        if (i == 0 || table[i].score != table[i - 1].score) rank = i;
    }
    return int(rank) + 1;
}

}

void StatisticsData::clearStatistics() {
    GamesPlayed = 0;
    GamesWon = 0;
    FewestMoves = 0;
    AverageWinningTime = 0;
    AverageWinningScore = 0;
}

void StatisticsData::updateStatistics(bool clr, int moves, int time, int coins) {
    countOne(GamesPlayed);
    if (!clr) return;
    // Counted before the means are updated, because they divide by the number of wins including
    // this one.
    countOne(GamesWon);
    // 0 stands for no win yet, so the first win is taken as it is; min alone would stay at 0 for
    // good.
    FewestMoves = FewestMoves == 0 ? moves : std::min(FewestMoves, moves);
    // Running means over the won games; GamesWon is never 0 here.
    AverageWinningTime += (double(time) - AverageWinningTime) / GamesWon;
    // A mean of 1000 after one win and a second win with 1300 give 1000 + 300 / 2 = 1150.
    AverageWinningScore += (double(coins) - AverageWinningScore) / GamesWon;
}

int StatisticsData::updateHighScore(int score, double date) {
    return enterTable(HighScores, HighScoreData(score, date), true);
}

int StatisticsData::updateFastTime(int time, double date) {
    return enterTable(FastTimes, HighScoreData(time, date), false);
}

std::string StatisticsData::toXml() const {
    // Each Score ends with a line feed, while the Time elements and the closing tag follow one
    // another without any; this is part of the stored form.
    return std::string(rt::xml::Document::DECLARATION) + "\n" + "<data>\n" +
           counterLine("GamesPlayed", std::to_string(GamesPlayed)) + counterLine("GamesWon", std::to_string(GamesWon)) +
           counterLine("FewestMoves", std::to_string(FewestMoves)) +
           counterLine("AverageWinningTime", DecimalText::shortest(AverageWinningTime)) +
           counterLine("AverageWinningScore", DecimalText::shortest(AverageWinningScore)) +
           tableText(HighScores, "Score", "\n") + tableText(FastTimes, "Time", "") + "</data>";
}

bool StatisticsData::loadFromXml(std::string_view text, int* skippedEntries) {
    std::optional<rt::xml::Document> document;
    try {
        // Parsing is finished before the first field is set, which is what lets a failed load
        // leave the record untouched.
        document.emplace(rt::xml::Document::parse(text));
    } catch (const std::runtime_error&) {
        return false;
    }
    const rt::xml::Element root = document->root();
    readCounter(root, "GamesPlayed", GamesPlayed);
    readCounter(root, "GamesWon", GamesWon);
    readCounter(root, "FewestMoves", FewestMoves);
    readAverage(root, "AverageWinningTime", AverageWinningTime);
    readAverage(root, "AverageWinningScore", AverageWinningScore);
    int skipped = 0;
    HighScores = readTable(root, "Score", true, skipped);
    FastTimes = readTable(root, "Time", false, skipped);
    if (skippedEntries) *skippedEntries = skipped;
    return true;
}

void StatisticsData::saveToStorage(rt::store::LocalStore& store, const std::string& name) const {
    if (!store.isSupported()) return;
    // A failed write is only traced; the caller is not told, and the values in memory stay as they
    // are.
    if (!store.setItem(name, toXml())) rt::app::trace("cannot write " + name);
}

void StatisticsData::loadFromStorage(const rt::store::LocalStore& store, const std::string& name) {
    if (!store.isSupported()) return;
    const auto item = store.getItem(name);
    if (item.status == rt::store::StoredItem::Status::Damaged || item.status == rt::store::StoredItem::Status::Unreadable) {
        rt::app::trace(name + ": the record cannot be read back, kept as it was: " + item.problem);
        return;
    }
    // No record stored yet is an ordinary case, so the present values stay and nothing is traced.
    if (!item.hasValue()) return;
    int skipped = 0;
    if (!loadFromXml(item.text(), &skipped)) {
        rt::app::trace(name + ": the record is damaged, kept as it was");
        return;
    }
    if (skipped > 0) rt::app::trace(name + ": " + std::to_string(skipped) + " unreadable entries left out");
}
