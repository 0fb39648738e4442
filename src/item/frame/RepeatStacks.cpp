/*
 * Keeps the open loops by name; add() looks for the name first, so it never makes a second loop of
 * that name.
 */
#include "item/frame/RepeatStacks.h"

RepeatStack* RepeatStacks::find(const std::string& nm) {
    for (RepeatStack& s : _stacks)
        if (s.name == nm) return &s;
    return nullptr;
}

RepeatStack& RepeatStacks::add(const std::string& nm) {
    if (RepeatStack* s = find(nm)) return *s;
    return _stacks.emplace_back(RepeatStack{nm});
}

void RepeatStacks::remove(const RepeatStack* p) {
    // Compares addresses, so p must come from this list.
    _stacks.remove_if([p](const RepeatStack& s) { return &s == p; });
}
