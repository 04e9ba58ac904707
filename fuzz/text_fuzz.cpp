// Fuzzes the date-time and number text of every culture: parses of any text, formats with any
// format text and any value. Nothing may crash; a parsed date-time formats and reads back.
#include "engine/text/culture.h"
#include "engine/text/date_time_format.h"
#include "engine/text/number_format.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace {
// The input picks one entry by index, so reordering or adding names changes which culture a saved
// input selects.
const char* const kCultures[] = {"en-US", "en-GB", "de-DE", "fr-FR", "hi-IN", "ja-JP", "invariant"};
}

// The order of the draws decides what each input means, so a new draw placed among them would
// change how saved inputs replay. The text comes last because it takes all bytes still left.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const engine::text::CultureInfo& culture =
        engine::text::GetCulture(kCultures[in.ConsumeIntegralInRange<size_t>(0, std::size(kCultures) - 1)]);
    const double number = in.ConsumeFloatingPoint<double>();
    const int64_t whole = in.ConsumeIntegral<int64_t>();
    // At most 24 characters; a backslash followed by anything but another backslash ends it
    // sooner.
    const std::string format = in.ConsumeRandomLengthString(24);
    const std::string text = in.ConsumeRemainingBytesAsString();

    engine::text::FormatNumber(number, format, culture);
    engine::text::FormatNumber(static_cast<float>(number), format, culture);
    engine::text::FormatInteger(whole, format, culture, 32);
    engine::text::FormatInteger(whole, format, culture, 64);
    // The cast wraps negative values modulo 2^64, so a whole of -1 is formatted as
    // 18446744073709551615.
    engine::text::FormatUnsigned(static_cast<uint64_t>(whole), format, culture);
    engine::text::ToString(number, culture);
    engine::text::FormatTimeSpan(engine::text::TimeSpanFromSeconds(number));
    engine::text::FormatHoursMinutes(engine::text::TimeSpanFromSeconds(number));

    engine::DateTime t;
    if (engine::text::TryParseGeneralDateTime(text, culture, t)) {
        const std::string again = engine::text::FormatGeneralDateTime(t, culture);
        engine::DateTime back;
        // Only the success of the second parse is checked; back is not compared with t. The trap
        // aborts the run, which makes the fuzzer keep the input.
        if (!engine::text::TryParseGeneralDateTime(again, culture, back)) __builtin_trap();
        engine::text::FormatDateTime(t, format, culture);
    }
    if (engine::text::TryParseIso8601(text, t)) {
        engine::DateTime back;
        if (!engine::text::TryParseIso8601(engine::text::FormatIso8601(t), back)) __builtin_trap();
    }
    // No round trip is demanded here: the formatted text is dropped.
    if (engine::text::TryParseInvariantDateTime(text, t)) engine::text::FormatInvariantDateTime(t);
    return 0;
}
