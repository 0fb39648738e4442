#pragma once
#include <memory>
#include <string>

#include "rt/draw/BitmapData.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Sprite.h"

namespace rt::draw {
class Shape;
class Sprite;
class TextField;
}
namespace rt::gpu {
class Image;
}

// A captioned window of the framework's dialogs: body, caption bar and caption drawn with the
// native display list and shown as one texture under the window's other children. Its y is
// kept inside the band that minTop and maxBottom give.
class CustomWindow : public rt::gpu::Sprite {
public:
    CustomWindow();   // makes the native parts; paints nothing
    ~CustomWindow() override;

    // Draws and rasterises the window at width × height; caption, captionX and barPos first.
    void resize(int width, int height);

    std::string caption() const;
    void setCaption(const std::string& value);   // plain text, never markup
    double fontSize() const { return _fontSize; }
    // Later caption text takes the size, black, not bold, with no face of its own.
    void setFontSize(double value);

    const std::shared_ptr<rt::draw::TextField>& textCaption() const { return _textCaption; }
    const std::shared_ptr<rt::draw::Shape>& shapeBar() const { return _shapeBar; }
    const std::shared_ptr<rt::gpu::Image>& windowImage() const { return _image; }

    // minTop first, then maxBottom, so maxBottom wins when both bind.
    void setY(double value) override;

    // Deletes the picture with its texture and pixels, detaches the window and disposes it
    // with its children.
    virtual void finalize();

protected:
    void releaseImage();

private:
    void drawBody(int width, int height);
    void drawBar(int width);

    std::shared_ptr<rt::draw::Shape> _shapeBorder;
    std::shared_ptr<rt::draw::Shape> _shapeBar;
    std::shared_ptr<rt::draw::TextField> _textCaption;
    double _fontSize = 14;

public:
    int minTop = -1;
    int maxBottom = -1;
    double captionX = 6;

private:
    std::shared_ptr<rt::draw::Sprite> _base;
    rt::draw::BitmapData _imageBitmap;
    std::shared_ptr<rt::gpu::Image> _image;

public:
    rt::gpu::Point barPos{2, 22};
};
