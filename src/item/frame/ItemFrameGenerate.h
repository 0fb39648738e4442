/*
 * Holds an object name and a stop flag, which loadFrom fills and which can be changed afterwards
 * through the setters the base class leaves empty.
 */
#pragma once
#include <cstdint>
#include <string>
#include <tuple>

#include "item/frame/ItemFrameKind.h"
#include "item/frame/ItemFrames.h"

// Starts, or with its stop flag stops, the emitter of the object definition it names.
class ItemFrameGenerate : public ItemFrameKind<ItemFrameGenerate, ItemFrames::FRAMETYPE_GENERATE> {
public:
    using ItemFrameKind::ItemFrameKind;
    void loadFrom(ItemStream& buff, int ver) override;
    std::string objName() const override { return _objName; }
    void setObjName(const std::string& value) override { _objName = value; }
    bool stopped() const override { return _stopped; }
    void setStopped(bool value) override { _stopped = value; }

    auto fields() const { return std::tie(_objName, _stopped); }
    // std::tie holds references, so writing to this tuple changes the members themselves.
    auto fields() { return std::tie(_objName, _stopped); }

private:
    std::string _objName;
    bool _stopped = false;
};
