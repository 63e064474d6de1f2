#pragma once
/// Input that an action refuses before anything is sent, told apart by kind, each with its
/// name and class.

#include "common/failure.h"

namespace vandrel
{

enum class InputFailure
{
    Unreadable,      ///< the file cannot be read, or is not UTF-8 text
    TooLong,         ///< more than the service takes
    NotUtf8,         ///< a text that is not valid UTF-8
    BadLink,         ///< not a video's link
    UnknownLanguage, ///< a language code outside the catalogue
    Output,          ///< an output path that cannot be written
    BadSubtitles,    ///< a .srt or .vtt file that is not SubRip or WebVTT
    UnknownEngine    ///< an engine asked for that the settings do not configure
};

using InputError = Failure<InputFailure>;

constexpr const char* failure_name(InputFailure k)
{
    switch (k)
    {
    case InputFailure::Unreadable:
        return "unreadable";
    case InputFailure::TooLong:
        return "too-long";
    case InputFailure::NotUtf8:
        return "not-utf8";
    case InputFailure::BadLink:
        return "bad-link";
    case InputFailure::UnknownLanguage:
        return "language";
    case InputFailure::Output:
        return "output";
    case InputFailure::BadSubtitles:
        return "bad-subtitles";
    case InputFailure::UnknownEngine:
        return "engine";
    }
    return "input";
}

constexpr FailureClass failure_class(InputFailure)
{
    return FailureClass::BadInput;
}

} // namespace vandrel
