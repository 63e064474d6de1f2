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

/// The video refusals, each told by name.
constexpr const char* kPrivateVideo = "هذا الفيديو خاص، لا يراه إلا من أذن له صاحبه";
constexpr const char* kAgeRestricted = "هذا الفيديو مقيّد بالعمر، ولا يُعرض إلا بعد تسجيل الدخول";
constexpr const char* kMembersOnly = "هذا الفيديو متاح لأعضاء القناة فقط";
constexpr const char* kPremiumOnly = "هذا الفيديو متاح للمشتركين في Premium فقط";
constexpr const char* kRegionBlocked = "هذا الفيديو غير متاح في بلدك";
constexpr const char* kUnavailable = "هذا الفيديو غير متاح، ربما حُذف";
/// The lists' own refusals: a channel or playlist that does not exist, a private playlist,
/// a list the site will not show.
constexpr const char* kListNotFound = "هذه القناة أو قائمة التشغيل غير موجودة";
constexpr const char* kPrivateList = "قائمة التشغيل هذه خاصة، لا يراها إلا صاحبها";
constexpr const char* kListUnreadable = "تعذّرت قراءة هذه القائمة من موقع يوتيوب";
/// A cookies file whose signed-in session has ended.
constexpr const char* kCookiesExpired = "ملف الكوكيز لم يعد صالحا، صدّره من المتصفح من جديد";
/// The proxy of the settings refused its credentials, or cannot be reached.
constexpr const char* kProxyRefused =
    "الوكيل (proxy) المحدد في الإعدادات رفض اسم المستخدم أو كلمة المرور";
constexpr const char* kProxyUnreachable = "تعذّر الاتصال بالوكيل (proxy) المحدد في الإعدادات";

} // namespace vandrel::texts
