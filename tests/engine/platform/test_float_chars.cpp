// The web build's floating-point text must be exactly the native library's: the driver
// prints numbers with it, and the traces of the two builds are compared.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/web/FloatChars.h"

namespace {

template <typename T>
std::string native(T value) {
    // The shortest form of a double fits easily: -2.2250738585072014e-308 takes 24 characters. No
    // terminator is written, so the string is cut at r.ptr.
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

// Same steps as native() with the function under test, so the two strings can be compared
// directly. The error check makes a failed conversion show up as itself, not just as differing
// text.
template <typename T>
std::string ours(T value) {
    char buffer[64];
    auto r = rl::floatchars::toChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buffer, r.ptr);
}

// Values where the shortest form is easy to get wrong: the switch between fixed and
// scientific, powers of two (whose neighbours are unevenly spaced), the ends of the range.
template <typename T>
std::vector<T> hardValues() {
    // The literals are floats even when T is double. There 0.1f widens to 0.10000000149011612,
    // which gives the double run long digit strings as well as short ones. The limits at the end
    // are taken from T itself.
    std::vector<T> values = {0.1f,
                             0.2f,
                             0.3f,
                             1,
                             10,
                             100,
                             1e15f,
                             1e16f,
                             1e17f,
                             123456792.0f,
                             1e-4f,
                             1e-5f,
                             1.5e-5f,
                             0.02f,
                             0.016666668f,
                             9.81f,
                             5130.75f,
                             std::numeric_limits<T>::min(),
                             std::numeric_limits<T>::max(),
                             std::numeric_limits<T>::denorm_min(),
                             std::numeric_limits<T>::epsilon()};
    // Powers below 2^-126 are subnormal as floats, so this range covers the loss of precision
    // there too, while 2^120 stays below the largest float.
    for (int e = -140; e <= 120; ++e) values.push_back(std::ldexp(T(1), e));
    for (int e = -30; e <= 30; ++e) values.push_back(static_cast<T>(std::pow(10.0, e)));
    return values;
}

template <typename T>
void expectSameAsNative(const char* kind) {
    std::vector<T> values = hardValues<T>();
    // A fixed seed repeats the same sequence on each run, so a reported mismatch can be
    // reproduced.
    std::mt19937_64 random(22);
    std::uniform_real_distribution<double> exponent(-40, 40);
    // Each round adds magnitudes spread evenly over the exponents, ordinary numbers between -2000
    // and 2000, and a raw bit pattern that reaches values the other two would hardly hit.
    for (int k = 0; k < 20000; ++k) {
        values.push_back(static_cast<T>(std::pow(10.0, exponent(random))));
        values.push_back(
            static_cast<T>(std::uniform_real_distribution<double>(-2000, 2000)(random)));
        std::uint64_t bits = random();
        // memcpy reinterprets the bits without breaking the aliasing rules. A float uses the low
        // half of the draw. Patterns that are infinite or not a number are left out.
        if constexpr (sizeof(T) == 4) {
            std::uint32_t b = static_cast<std::uint32_t>(bits);
            float f;
            std::memcpy(&f, &b, 4);
            if (std::isfinite(f)) values.push_back(f);
        } else {
            double d;
            std::memcpy(&d, &bits, 8);
            if (std::isfinite(d)) values.push_back(d);
        }
    }
    int mismatches = 0;
    for (T value : values) {
        for (T signedValue : {value, -value}) {
            // The count rises only when the texts differ, and reporting stops after ten, so a
            // broad break does not flood the output. One report is enough to fail the test.
            if (native(signedValue) != ours(signedValue) && ++mismatches <= 10)
                ADD_FAILURE() << kind << " " << native(signedValue) << " printed as "
                              << ours(signedValue);
        }
    }
}

TEST(FloatChars, ShortestTextIsTheNativeLibrarys) {
    expectSameAsNative<float>("float");
    expectSameAsNative<double>("double");
    // hardValues() has no zero or infinity, so they are checked here. Negative zero compares equal
    // to zero, and only its text shows that the sign was kept.
    EXPECT_EQ(ours(0.0), "0");
    EXPECT_EQ(ours(-0.0), "-0");
    EXPECT_EQ(ours(std::numeric_limits<double>::infinity()), "inf");
}

TEST(FloatChars, ReadsWhatTheNativeLibraryReads) {
    struct Case {
        const char* text;
        std::size_t used;  // characters taken; 0: not a number
        double value;
    };
    // The cases probe where reading stops: "1e+" takes just the 1, since an exponent without
    // digits does not count, and "0x10" stops after the 0. "1e400" is read whole, all 5
    // characters, yet is out of range.
    const Case cases[] = {
        {"1", 1, 1},
        {"-2.5", 4, -2.5},
        {"0.02", 4, 0.02},
        {".5", 2, 0.5},
        {"5.", 2, 5},
        {"1e3", 3, 1000},
        {"1E-2x", 4, 0.01},
        {"1e", 1, 1},
        {"1e+", 1, 1},
        {"3.0f", 3, 3},
        {"+1", 0, 0},
        {" 1", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {".", 0, 0},
        {"inf", 3, INFINITY},
        {"-Infinity", 9, -INFINITY},
        {"0x10", 1, 0},
        {"1e400", 5, 0},
    };
    for (const Case& c : cases) {
        const char* end = c.text + std::strlen(c.text);
        // Both start at 7, a value no case contains. After a failed read such as "+1", the
        // comparison therefore also checks that the two functions treat the output variable alike.
        double nativeValue = 7, ourValue = 7;
        auto n = std::from_chars(c.text, end, nativeValue);
        auto o = rl::floatchars::fromChars(c.text, end, ourValue);
        EXPECT_EQ(o.ptr - c.text, n.ptr - c.text) << c.text;
        EXPECT_EQ(o.ec, n.ec) << c.text;
        EXPECT_EQ(ourValue, nativeValue) << c.text;
        // Zero skips only this fixed count; the comparison with the native result above has
        // already covered the case.
        if (c.used) {
            EXPECT_EQ(static_cast<std::size_t>(o.ptr - c.text), c.used) << c.text;
        }
        // Float is read by its own call, because range and rounding differ from double.
        float nativeFloat = 7, ourFloat = 7;
        auto nf = std::from_chars(c.text, end, nativeFloat);
        auto of = rl::floatchars::fromChars(c.text, end, ourFloat);
        EXPECT_EQ(of.ptr, nf.ptr) << c.text;
        EXPECT_EQ(of.ec, nf.ec) << c.text;
        EXPECT_EQ(ourFloat, nativeFloat) << c.text;
    }
    // Every float's shortest text reads back as itself.
    for (float value : hardValues<float>()) {
        const std::string text = ours(value);
        // Starts at 0, which is not among the values, so a read that stores nothing is caught.
        float back = 0;
        rl::floatchars::fromChars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, value) << text;
    }
}

}  // namespace
