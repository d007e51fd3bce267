/*
 * Pixels and handle sit together in one block that copies share, so equal handles mean the same
 * picture object, and a null picture is simply the absence of a block.
 */
#include "forms/std_picture.h"

#include <atomic>

struct StdPicture::Data
{
    QImage Image;
    int32_t Handle;
};

namespace {

// Handles only need to tell picture objects apart; they are never reused and never 0.
int32_t NextHandle()
{
    static std::atomic<int32_t> last{0};
    return ++last;
}

} // namespace

StdPicture StdPicture::FromImage(const QImage &image)
{
    StdPicture picture;
    if (!image.isNull())
        picture.d = std::make_shared<const Data>(Data{image, NextHandle()});
    return picture;
}

StdPicture StdPicture::Load(const QString &path)
{
    return FromImage(QImage(path));
}

StdPicture StdPicture::Copy() const
{
    // QImage shares pixels implicitly, so only the handle is new; a null picture stays null.
    return FromImage(Image());
}

int32_t StdPicture::Handle() const
{
    return d ? d->Handle : 0;
}

bool StdPicture::IsNull() const
{
    return !d;
}

const QImage &StdPicture::Image() const
{
    static const QImage none;
    return d ? d->Image : none;
}
