// The spectrum's scaling: a sine of amplitude A at a bin frequency gives A at that bin, a
// constant gives its value at bin 0, and only power-of-two lengths are accepted.
#include "sound/spektrum.h"

#include <gtest/gtest.h>

#include "klangproben.h"

namespace lumor {
namespace {

TEST(Spektrum, SinusAufEinerBinfrequenzGibtSeineAmplitude) {
    const struct {
        int length, bin;
        double amplitude;
    } cases[] = {{128, 1, 1000},  {128, 64 / 2, 30000}, {256, 17, 5000},
                 {512, 100, 123}, {1024, 10, 8000},     {1024, 511, 2000}};
    for (const auto& c : cases) {
        Spectrum spectrum(c.length);
        ASSERT_TRUE(spectrum.ok());
        spectrum.compute(test::sines(c.length, c.length, {{c.amplitude, c.bin}}));
        for (int i = 0; i <= c.length / 2; ++i) {
            const double expected = i == c.bin ? c.amplitude : 0.0;
            // The samples are rounded to whole numbers: about 0.5 of noise spread over the bins.
            EXPECT_NEAR(spectrum.amplitude(i), expected, 1.0)
                << "S=" << c.length << " bin " << c.bin << " at " << i;
        }
        EXPECT_EQ(spectrum.amplitude(c.length / 2 + 1), 0.0);
        EXPECT_EQ(spectrum.amplitude(c.length), 0.0);
        EXPECT_EQ(spectrum.amplitude(-1), 0.0);
    }
}

TEST(Spektrum, GleichanteilAufBinNull) {
    Spectrum spectrum(256);
    const std::vector<std::int16_t> constant(256, -1234);
    spectrum.compute(constant);
    EXPECT_NEAR(spectrum.amplitude(0), 1234, 1e-3);
    EXPECT_NEAR(spectrum.amplitude(1), 0, 1e-3);
}

TEST(Spektrum, NurZweierpotenzen) {
    for (int length : {0, 1, 100, 1000, -4}) {
        Spectrum spectrum(length);
        EXPECT_FALSE(spectrum.ok()) << length;
        EXPECT_EQ(spectrum.error(), "data length must be power of 2");
        EXPECT_EQ(spectrum.amplitude(0), 0.0);
    }
}

TEST(Spektrum, Binfrequenzen) {
    EXPECT_DOUBLE_EQ(binFrequency(1, 22050, 1024), 22050.0 / 1024);
    EXPECT_DOUBLE_EQ(binFrequency(512, 22050, 1024), 11025);
    EXPECT_EQ(binFrequency(0, 22050, 1024), 0);
    EXPECT_EQ(binFrequency(513, 22050, 1024), 0);
}

}  // namespace
}  // namespace lumor
