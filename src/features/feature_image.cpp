// A feature's picture as the image readers hand it back.
#include "features/feature_image.h"

#include "platform/text.h"

void centreHotSpot(FeatureImage& image)
{
    image.PositionX = int16_t(text::roundHalfEven(image.Width / 2.0));
    image.PositionY = int16_t(text::roundHalfEven(image.Height / 2.0));
}
