#!/usr/bin/python3
"""Writes ressources/languages_codes/langs_codes.json: every destination language that the
translation service accepts, under its Arabic name, sorted in Arabic alphabetical order, in
the list file's written form.

Names are CLDR's Arabic display names (through ICU, Debian's python3-icu). Where CLDR has
no name for a code, or where its name reads worse for this service's code, the names below
are used instead, each with its reason. The script refuses to write a catalogue in which a
name is used twice or is CLDR's name of another language.
"""
import json
import pathlib

import icu

# The service's destination codes (its web client's language menu, late 2026); "he" is
# accepted beside "iw" for Hebrew, so Hebrew is listed once, as "iw".
CODES = """
aa ab ace ach af ak alz am ar as av awa ay az ba bal
ban bbc bci be bem ber ber-Latn bew bg bho bik bm bm-Nkoo bn bo br
bs bts btx bua ca ce ceb cgg ch chk chm ckb cnh co crh crh-Latn
crs cs cv cy da de din doi dov dv dyu dz ee el en eo
es et eu fa fa-AF ff fi fj fo fon fr fr-CA fur fy ga gaa
gd gl gn gom gu gv ha haw hi hil hmn hr hrx ht hu hy
iba id ig ilo is it iu iu-Latn iw ja jam jw ka kac kek kg
kha kk kl km kn ko kr kri ktu ku kv ky la lb lg li
lij lmo ln lo lt ltg lua luo lus lv mad mai mak mam mfe mg
mh mi min mk ml mn mni-Mtei mr ms ms-Arab mt mwr my ndc-ZW ne new
nhe nl no nr nso nus ny oc om or os pa pa-Arab pag pam pap
pl ps pt pt-PT qu rn ro rom ru rw sa sah sat sat-Latn scn sd
se sg shn si sk sl sm sn so sq sr ss st su sus sv
sw szl ta tcy te tet tg th ti tiv tk tl tn to tpi tr
trp ts tt tum ty tyv udm ug uk ur uz ve vec vi war wo
xh yi yo yua yue zap zh-CN zh-TW zu
""".split()

# Better than CLDR's name for this code, and why.
PREFERRED = {
    # The codes name the script, not the country: CLDR's "(الصين)" and "(تايوان)" mislead.
    "zh-CN": "الصينية (المبسطة)",
    "zh-TW": "الصينية (التقليدية)",
    # The service's pt is Brazilian Portuguese, beside pt-PT; CLDR's bare name hides that.
    "pt": "البرتغالية (البرازيل)",
    # The service calls tl Filipino; CLDR's "الفلبينية" names fil, its "التاغالوغية" alone
    # hides the name users look for.
    "tl": "الفلبينية (التاغالوغية)",
}

# Codes CLDR has no Arabic name for.
UNNAMED = {
    "ber": "الأمازيغية",
    "ber-Latn": "الأمازيغية (اللاتينية)",
    "cnh": "التشين الهاخية",  # Hakha Chin (not Falam)
    "gom": "الكونكانية الغوائية",  # Goan Konkani; CLDR's "الكونكانية" is kok
    "hrx": "الهونسريكية",
    "ndc-ZW": "الندوية (زيمبابوي)",
    "vec": "الفينيسية",  # the language of Venice, not "the rifle"
    "alz": "الألورية",
    "bbc": "الباتاك توبا",
    "bci": "الباولية",
    "bew": "البيتاوية",
    "bts": "الباتاك سيمالونغون",
    "btx": "الباتاك كارو",
    "dov": "الدومبية",
    "jam": "الكريولية الجامايكية",
    "kek": "الكيكشية",
    "kri": "الكريو",
    "ktu": "الكيتوبا",
    "lij": "الليغورية",
    "lmo": "اللومباردية",
    "ltg": "اللاتغالية",
    "mam": "المامية",
    "nhe": "الناواتل (الهواستيكا الشرقية)",
    "szl": "السيليزية",
    "tcy": "التولو",
    "trp": "الكوكبوروكية",
    "yua": "المايا اليوكاتيكية",
}

AR = icu.Locale("ar")


def cldr_name(code):
    """CLDR's Arabic name of code, or None where CLDR has none for its language."""
    locale = icu.Locale.forLanguageTag(code)
    language = locale.getLanguage()
    if icu.Locale(language).getDisplayLanguage(AR) == language:
        return None
    return locale.getDisplayName(AR)


def names_of_other_languages():
    """CLDR's Arabic name of every language it knows, to the language's code."""
    out = {}
    for language in icu.Locale.getISOLanguages():
        name = icu.Locale(language).getDisplayLanguage(AR)
        if name != language:
            out.setdefault(name, language)
    return out


# Old and new codes of one language.
SAME = {"iw": "he", "jw": "jv", "no": "nb", "tl": "fil"}


def main():
    assert len(CODES) == len(set(CODES)) == 249, len(CODES)
    members = []
    for code in CODES:
        name = PREFERRED.get(code) or cldr_name(code) or UNNAMED[code]
        members.append((name, code))

    names = [n for n, _ in members]
    assert len(names) == len(set(names)), "a name is used twice"
    others = names_of_other_languages()
    for name, code in members:
        language = icu.Locale.forLanguageTag(code).getLanguage()
        owner = others.get(name)
        assert owner in (None, language, SAME.get(code)), (code, name, owner)

    collator = icu.Collator.createInstance(AR)
    members.sort(key=lambda m: collator.getSortKey(m[0]))
    root = pathlib.Path(__file__).resolve().parent.parent / "ressources" / "languages_codes"
    body = ",\n".join(
        f"  {json.dumps(n, ensure_ascii=False)}: {json.dumps(c, ensure_ascii=False)}"
        for n, c in members
    )
    (root / "langs_codes.json").write_text("{\n" + body + "\n}", encoding="utf-8")
    print(len(members), "languages")


if __name__ == "__main__":
    main()
