#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/PagedFrameBox.h"

// The framework's paged message window: a 560 px blue panel over the game area showing rich
// text a page at a time. A tap anywhere turns the page; the tap on the last page closes it.
// It grows out of its centre when it opens and shrinks when it closes. Its text picture and its
// cursor live on its parent, above it, and follow it through its position setters.
class MessageBox : public PagedFrameBox {
public:
    static constexpr double MARGIN = 14;
    static constexpr double MESBOX_WIDTH = 560;
    static constexpr double TWEEN_SECONDS = 0.6;

    MessageBox();
    ~MessageBox() override;

    // Once the box has a parent: its first size, the layout field, the cursor and the click sound.
    void initialize();

    void setText(const std::string& value);
    void setCurPage(int n) override;

    void resetPosition();
    void open();
    void openDirect();
    void close();

    void resize(double cx, double cy) override;
    void finalize() override;

    std::string status;                 // "", "opening", "opened", "closing", "closed"
    std::string posY = "center";        // "top", "center" or "bottom"
    int fixHeight = 0;                  // non-zero: assigning text keeps the height
    bool cursorVisible = true;          // shows the cursor and takes taps

protected:
    void onTweenComplete() override;
    void placeAttachments() override;
    void closeByTap() override { close(); }

private:
    std::optional<double> openY(double h) const;     // the open rectangle's top; none for an unknown posY
    std::optional<double> centreY(double h, double edge) const;
    void drawTextPicture(bool visible);
    void drawFramePicture(double cx, double cy);
    void startOpened();
};
