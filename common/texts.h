#pragma once
/// The program's own Arabic texts that both the windows and the command line say, in UTF-8.

namespace vandrel::texts
{

/// The text translator's offline warning.
constexpr const char* kOfflineText =
    "هذا الجهاز غير متصل بالأنترنت حاليا، تأكَّد من اتصالِكَ بالإنترنِت";
/// The file translator's offline warning.
constexpr const char* kOfflineFiles =
    "هذا الجهاز غير متصل بالأنترنت ، تأكَّد من اتصالِكَ بالإنترنِت, أو موقع مترجم قوقل معطل حاليا .";
/// The subtitle window's offline warning.
constexpr const char* kOfflineVideo =
    "هذا الجهاز غير متصل بالأنترنت ، تأكَّد من اتصالِكَ بالإنترنِت ، أو موقع يوتيوب معطل حاليا";
/// An input file of more than 5000 characters.
constexpr const char* kFileTooLong =
    "لا يمكن ترجمة هذا الملف بسبب إحتوائه على أكثر من 5000 حرف الذي هو الحد الأقصى المقبول من 'مترجم قوقل' ";
/// An input file that cannot be read as UTF-8 text.
constexpr const char* kFileUnreadable =
    "أنت لم تختر ملفا أو الملف المختار يشكو من خلل يمنع قراءته!";
/// A link that is not a video's.
constexpr const char* kBadLink =
    "أنت لم تضع رابطا في المربّع المخصص لذلك ، أو أن الرابط الذي قمت بوضعه ليس لفيديو من فيديوهات اليوتيوب.";
/// A fetch that found no transcript.
constexpr const char* kNoSubtitles =
    "هذا الفيديو لا يحتوي على' أي ترجمة شاشة' يمكنك وضع رابط فيديو جديد ";
/// A fetch that the video site refused: blocked, rate-limited or behind a captcha.
constexpr const char* kSiteRefuses =
    "موقع يوتيوب يرفض الطلبات من هذا الجهاز مؤقتا، أعد المحاولة لاحقا";

} // namespace vandrel::texts
