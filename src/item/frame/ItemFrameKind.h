#pragma once
#include "item/frame/ItemFrame.h"

// The comparison and copy that every kind of record shares: Self lists its own fields in
// fields(), as a tuple of references, and they are compared and copied along with enabled.
template <class Self, int TYPE>
class ItemFrameKind : public ItemFrame {
public:
    using ItemFrame::ItemFrame;

    int frameType() const override { return TYPE; }
    bool equals(const ItemFrame& p) const override {
        const Self* other = dynamic_cast<const Self*>(&p);
        return other && ItemFrame::equals(p) && self().fields() == other->fields();
    }
    void assign(const ItemFrame& p) override {
        ItemFrame::assign(p);
        if (const Self* other = dynamic_cast<const Self*>(&p)) self().fields() = other->fields();
    }

private:
    const Self& self() const { return static_cast<const Self&>(*this); }
    Self& self() { return static_cast<Self&>(*this); }
};
