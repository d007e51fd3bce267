#pragma once

#include <QImage>

#include <cstdint>
#include <memory>

// A picture object: shared, immutable pixels with a 32-bit handle. Copying a StdPicture
// shares the object (same handle); Copy() makes a new object with its own handle, as every
// control's design-time picture is.
class StdPicture
{
public:
    StdPicture() = default;
    static StdPicture FromImage(const QImage &image);
    // Loads a picture from a file or a resource path (":/assets/...").
    static StdPicture Load(const QString &path);

    StdPicture Copy() const;
    int32_t Handle() const; // 0 for no picture
    bool IsNull() const;
    const QImage &Image() const;

private:
    struct Data;
    std::shared_ptr<const Data> d;
};
