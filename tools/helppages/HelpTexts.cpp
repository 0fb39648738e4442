/*
 * Fills HelpTexts by position, so the strings must follow the order of its fields, with the six
 * button words grouped last.
 */
#include "HelpTexts.h"

namespace helppages {

HelpTexts HelpTexts::english() {
    return {"en", "_arial", "Tableau: ten columns", "Stock", "Waste",
            "King down to Ace in one suit: cleared",
            {"Joker", "Undo", "Hint", "New", "Menu", "Settings"}};
}

HelpTexts HelpTexts::japanese() {
    return {"ja", "M+ 1p regular", "場札：10列", "山札", "完成した列",
            "同じスートのKからAまで揃うと消えます",
            {"ジョーカー", "UNDO", "ヒント", "新規", "メニュー", "設定"}};
}

}
