#!/usr/bin/env python3
"""Writes ressources/languages_codes/langs_codes.json: every destination language of the
translation service, under its Arabic name, in the list file's written form."""
import json, pathlib

LANGS = """
af الأفريقانية
sq الألبانية
am الأمهرية
ar العربية
hy الأرمنية
as الأسامية
ay الأيمارية
az الأذربيجانية
bm البامبارية
eu الباسكية
be البيلاروسية
bn البنغالية
bho البوجبورية
bs البوسنية
bg البلغارية
ca الكتالونية
ceb السيبيونية
ny الشيشيوا
zh-CN الصينية (المبسطة)
zh-TW الصينية (التقليدية)
co الكورسيكية
hr الكرواتية
cs التشيكية
da الدنماركية
dv الديفهية
doi الدوغرية
nl الهولندية
en الإنجليزية
eo الإسبرانتو
et الإستونية
ee الإيوية
tl الفلبينية
fi الفنلندية
fr الفرنسية
fy الفريزية
gl الجاليكية
ka الجورجية
de الألمانية
el اليونانية
gn الغوارانية
gu الغوجاراتية
ht الكريولية الهايتية
ha الهوسا
haw الهاوائية
iw العبرية
hi الهندية
hmn الهمونغ
hu المجرية
is الأيسلندية
ig الإيغبو
ilo الإيلوكانو
id الإندونيسية
ga الأيرلندية
it الإيطالية
ja اليابانية
jw الجاوية
kn الكانادية
kk الكازاخية
km الخميرية
rw الكينيارواندا
gom الكونكانية
ko الكورية
kri الكريو
ku الكردية (الكرمانجية)
ckb الكردية (السورانية)
ky القيرغيزية
lo اللاوية
la اللاتينية
lv اللاتفية
ln اللينغالا
lt الليتوانية
lg اللوغندية
lb اللوكسمبورغية
mk المقدونية
mai المايثيلية
mg الملغاشية
ms الملايوية
ml المالايالامية
mt المالطية
mi الماورية
mr الماراثية
mni-Mtei الميتية (المانيبورية)
lus الميزو
mn المنغولية
my البورمية
ne النيبالية
no النرويجية
or الأوديا
om الأورومية
ps البشتو
fa الفارسية
pl البولندية
pt البرتغالية (البرازيل)
pt-PT البرتغالية (البرتغال)
pa البنجابية (الغورموخية)
pa-Arab البنجابية (الشاهموخية)
qu الكيشوا
ro الرومانية
ru الروسية
sm الساموائية
sa السنسكريتية
gd الغيلية الاسكتلندية
nso السوتو الشمالية
sr الصربية
st السوتو الجنوبية
sn الشونا
sd السندية
si السنهالية
sk السلوفاكية
sl السلوفينية
so الصومالية
es الإسبانية
su السوندانية
sw السواحلية
sv السويدية
tg الطاجيكية
ta التاميلية
tt التتارية
te التيلوغوية
th التايلاندية
ti التغرينية
ts التسونغا
tr التركية
tk التركمانية
ak التوي (الأكانية)
uk الأوكرانية
ur الأردية
ug الأويغورية
uz الأوزبكية
vi الفيتنامية
cy الويلزية
xh الخوسا
yi اليديشية
yo اليوروبا
zu الزولو
ab الأبخازية
ace الأتشيهية
ach الأكولية
aa العفرية
alz الألورية
av الأوارية
awa الأوادية
ban البالية
bal البلوشية
ba الباشكيرية
bci الباولية
bbc الباتاك توبا
btx الباتاك كارو
bts الباتاك سيمالونغون
bew البيتاوية
bik البيكولية
br البريتونية
bua البورياتية
yue الكانتونية
ch التشامورو
ce الشيشانية
chk التشوكيزية
cv التشوفاشية
crh تتار القرم
crh-Latn تتار القرم (اللاتينية)
fa-AF الدارية
din الدينكا
dov الدومبية
dyu الديولا
dz الدزونكية
fo الفاروية
fj الفيجية
fon الفون
fr-CA الفرنسية (كندا)
fur الفريولية
ff الفولانية
gaa الغا
hil الهيليغاينونية
iba الإيبانية
iu الإنكتيتوتية
iu-Latn الإنكتيتوتية (اللاتينية)
jam الكريولية الجامايكية
kac الكاتشينية
kl الكالاليسوتية
kr الكانورية
pam الكابامبانغانية
kha الخاسية
cgg الكيغا
kg الكونغولية
ktu الكيتوبا
trp الكوكبوروكية
kv الكومية
lo-Latn اللاوية (اللاتينية)
ltg اللاتغالية
lij الليغورية
li الليمبورغية
lmo اللومباردية
luo اللوو
mad المادورية
mak الماكاسارية
ms-Arab الملايوية (الجاوية)
mam المامية
gv المانكسية
mh المارشالية
mwr المارفارية
mfe الكريولية الموريشية
chm الماري
min المينانغكابوية
nhe الناواتل (الهواستيكا الشرقية)
ndc-ZW الندو
nr النديبيلية الجنوبية
new النيوارية
bm-Nkoo النكو
nus النويرية
oc الأوكسيتانية
os الأوسيتية
pag البانغاسينانية
pap البابيامنتو
kek الكيكشية
rom الرومانية الغجرية
rn الكيروندية
se سامي الشمال
sg السانغو
sat السانتالية
scn الصقلية
szl السيليزية
shn الشانية
ss السواتية
tyv التوفانية
ty التاهيتية
tzm التمازيغت
tet التيتوم
bo التبتية
tiv التيفية
tpi توك بيسين
to التونغية
tcy التولو
tum التومبوكا
udm الأودمورتية
ve الفيندا
vec البندقية
war الوارية
wo الولوفية
sah الياقوتية
yua المايا اليوكاتيكية
zap الزابوتيكية
cnh التشين الفالامية
efi الإيفيكية
ium الميانية
quc الكيتشية
tn التسوانية
""".strip().splitlines()

members = []
seen = set()
for line in LANGS:
    code, name = line.split(" ", 1)
    assert name not in seen, name
    seen.add(name)
    members.append((name, code))

root = pathlib.Path(__file__).resolve().parent.parent / "ressources" / "languages_codes"
body = ",\n".join(f"  {json.dumps(n, ensure_ascii=False)}: {json.dumps(c, ensure_ascii=False)}" for n, c in members)
(root / "langs_codes.json").write_text("{\n" + body + "\n}", encoding="utf-8")
print(len(members), "languages")
