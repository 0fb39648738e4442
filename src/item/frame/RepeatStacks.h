#pragma once
#include <cstdint>
#include <list>
#include <string>

// One open loop of a frame script: where its repeat point stands and how often it has run.
struct RepeatStack {
    std::string name;
    int index = 0;
    int32_t repeatCount = 0;   // passes drawn for it; 0 means no limit
    int32_t playCount = 0;
};

// The open loops of a playing sequence, in order of creation; repeat points of one name share
// one loop.
class RepeatStacks {
public:
    void clear() { _stacks.clear(); }
    RepeatStack* find(const std::string& nm);
    // The loop of that name, made and appended when missing.
    RepeatStack& add(const std::string& nm);
    void remove(const RepeatStack* p);

private:
    std::list<RepeatStack> _stacks;   // a list: the loops handed out stay where they are
};
