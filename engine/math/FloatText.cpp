/*
 * Converts float and double to their shortest round-trip text and back. The public functions go
 * through two templates that call std::to_chars and std::from_chars, or the floattext forms where
 * the library lacks them; both routes answer with an end pointer or nullptr. The floattext writer
 * prints more and more digits until the text reads back as the value, then keeps the shorter of
 * two notations. The floattext reader finds the number's end itself and has strtof or strtod
 * convert just that stretch.
 */
#include "engine/math/FloatText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// The tested macro comes from the charconv header, so this block has to follow that include.
#define SH_LIBRARY_FLOAT_CHARCONV 1
#else
#define SH_LIBRARY_FLOAT_CHARCONV 0
#endif

namespace engine {

namespace floattext {
namespace {

// The unnamed second argument only picks the overload. A float must be read back with strtof:
// compared as a double, 0.7f does not equal "0.7" and would need more digits.
double parseBack(const char* text, double) { return std::strtod(text, nullptr); }
float parseBack(const char* text, float) { return std::strtof(text, nullptr); }

char* put(char* first, char* last, std::string_view text) {
    if (static_cast<size_t>(last - first) < text.size()) return nullptr;
    std::memcpy(first, text.data(), text.size());
    return first + text.size();
}

template <class T>
char* writeShortestT(char* first, char* last, T v) {
    // signbit also sees the sign of -0 and of a NaN, which v < 0 would miss. The digits below come
    // from fabs(v), and the sign is put in front at the end.
    const bool negative = std::signbit(v);
    if (std::isnan(v)) return put(first, last, negative ? "-nan" : "nan");
    if (std::isinf(v)) return put(first, last, negative ? "-inf" : "inf");
    if (v == 0) return put(first, last, negative ? "-0" : "0");

    // 1. The fewest significant digits whose correctly rounded text reads back as `v`.
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    char sci[48];
    // max_digits10 (9 for float, 17 for double) is enough for every finite value to read back, so
    // `sci` ends up with a usable text. The precision counts digits after the point, hence digits
    // - 1; 0.7f stops at once with "7e-01".
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(std::fabs(v)));
        if (parseBack(sci, T{}) == std::fabs(v)) break;
    }
    // 2. Its digits without trailing zeros, and its decimal exponent.
    char digits[32];
    size_t n = 0;
    const char* p = sci;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.' && n < sizeof digits) digits[n++] = *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (n > 1 && digits[n - 1] == '0') --n;

    // 3. Fixed and scientific forms; the shorter wins, fixed on a tie.
    std::string fixed;
    if (exponent >= 0) {
        // How many digits stand before the point: 12.5 gives "125" with exponent 1, so two, and
        // the text is "12", a point and "5".
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (n <= whole) {
            // Of the texts of this length that read back, the one nearest the value: its
            // exact whole digits, not the short ones padded with zeros.
            char exact[400];
            // 2^30 as a float has the short digits 10737418: padding would give 1073741800, this
            // gives 1073741824. The buffer holds the 309 digits of the largest double.
            std::snprintf(exact, sizeof exact, "%.0f", static_cast<double>(std::fabs(v)));
            fixed = exact;
        } else {
            fixed.assign(digits, whole);
            fixed += '.';
            fixed.append(digits + whole, n - whole);
        }
    } else {
        fixed = "0.";
        // 0.00123 has exponent -3, so two zeros go before "123".
        fixed.append(static_cast<size_t>(-exponent - 1), '0');
        fixed.append(digits, n);
    }
    std::string scientific(1, digits[0]);
    if (n > 1) {
        scientific += '.';
        scientific.append(digits + 1, n - 1);
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    scientific += tail;
    // 10000 ties with "1e+04" at five characters and stays fixed; 100000 loses to "1e+05".
    const std::string& best = fixed.size() <= scientific.size() ? fixed : scientific;

    char* out = first;
    if (negative && !(out = put(out, last, "-"))) return nullptr;
    return put(out, last, best);
}

bool startsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

template <class T>
const char* readFloatT(const char* first, const char* last, T& out) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    // The infinities and NaN, by name.
    if (startsWithNoCase(p, last, "inf")) {
        const char* end = startsWithNoCase(p, last, "infinity") ? p + 8 : p + 3;
        out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return end;
    }
    if (startsWithNoCase(p, last, "nan")) {
        const char* end = p + 3;
        // A bracketed tail counts only when it closes: "nan(1)" is read whole, "nan(1" only as far
        // as "nan".
        if (end != last && *end == '(') {
            const char* q = end + 1;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q != last && *q == ')') end = q + 1;
        }
        out = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return end;
    }
    // Digits, a point and digits, an exponent that has digits.
    auto digit = [&](const char* q) { return q != last && *q >= '0' && *q <= '9'; };
    size_t mantissaDigits = 0;
    while (digit(p)) ++p, ++mantissaDigits;
    if (p != last && *p == '.') {
        ++p;
        while (digit(p)) ++p, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return nullptr;
    // An exponent mark without digits is left unread: "2e+" yields 2 and a pointer to the 'e'.
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (digit(q)) {
            while (digit(q)) ++q;
            p = q;
        }
    }
    // strtod reads the same text the same way, from a copy that ends where the number does.
    const std::string text(first, p);
    errno = 0;
    char* end = nullptr;
    // The scan above stops at the x of "0x10", so the library call never meets hexadecimal, which
    // it would accept.
    const T v = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), &end))
                                           : static_cast<T>(std::strtod(text.c_str(), &end));
    if (end != text.c_str() + text.size()) return nullptr;
    // A number too large for the type, such as 1e400 for a double, comes back infinite and is
    // refused before `out` is touched.
    if (errno == ERANGE && std::isinf(v)) return nullptr;
    out = v;
    return p;
}

}  // namespace

char* writeShortestPortable(char* first, char* last, float v) { return writeShortestT(first, last, v); }
char* writeShortestPortable(char* first, char* last, double v) { return writeShortestT(first, last, v); }
const char* readFloatPortable(const char* first, const char* last, float& out) { return readFloatT(first, last, out); }
const char* readFloatPortable(const char* first, const char* last, double& out) { return readFloatT(first, last, out); }

}  // namespace floattext

namespace {

template <class T>
char* writeShortestT(char* first, char* last, T v) {
#if SH_LIBRARY_FLOAT_CHARCONV
    auto res = std::to_chars(first, last, v);
    return res.ec == std::errc() ? res.ptr : nullptr;
#else
    return floattext::writeShortestPortable(first, last, v);
#endif
}

template <class T>
const char* readFloatT(const char* first, const char* last, T& out) {
#if SH_LIBRARY_FLOAT_CHARCONV
    auto res = std::from_chars(first, last, out);
    return res.ec == std::errc() ? res.ptr : nullptr;
#else
    return floattext::readFloatPortable(first, last, out);
#endif
}

template <class T>
std::string shortestTextT(T v) {
    // The text chosen is never longer than the scientific form, at most 24 characters for a
    // double: sign, 17 digits, point and "e-308".
    char buf[48];
    char* end = writeShortestT(buf, buf + sizeof buf, v);
    return end ? std::string(buf, end) : std::string();
}

}  // namespace

char* writeShortest(char* first, char* last, float v) { return writeShortestT(first, last, v); }
char* writeShortest(char* first, char* last, double v) { return writeShortestT(first, last, v); }
std::string shortestText(float v) { return shortestTextT(v); }
std::string shortestText(double v) { return shortestTextT(v); }
const char* readFloat(const char* first, const char* last, float& out) { return readFloatT(first, last, out); }
const char* readFloat(const char* first, const char* last, double& out) { return readFloatT(first, last, out); }

}  // namespace engine
