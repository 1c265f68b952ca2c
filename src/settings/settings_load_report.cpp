#include "settings/settings_load_report.h"

#include "platform/utf8.h"

namespace twf {
namespace {

// Value names and numbers are ASCII.
std::u16string Wide(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string PathText(const std::filesystem::path& file) { return FromUtf8ForDisplay(file.string()); }

std::string Join(const std::vector<std::string>& names, std::string_view between)
{
    std::string out;
    for (const std::string& name : names) {
        if (!out.empty()) out += between;
        out += name;
    }
    return out;
}

}  // namespace

std::string SettingsLoadNotice(const SettingsLoadReport& r)
{
    if (r.Whole()) return {};
    std::string out = "settings file " + r.file.string() + ": ";
    const RegistryFileCondition& c = r.condition;
    if (r.unreadable) return out + "cannot be read; the built-in settings are used and the file is left as it is";
    if (c.tooLarge) return out + "larger than 16 MiB, not read; the built-in settings are used";
    if (c.notText) return out + "UTF-16 text with a broken character, not read; the built-in settings are used";
    std::string parts;
    const auto add = [&parts](const std::string& part) {
        if (!parts.empty()) parts += "; ";
        parts += part;
    };
    if (c.headerMissing) add("line 1: not the header \"" + std::string(kRegistryHeader) + "\"");
    if (c.skippedLines > 0)
        add("line " + std::to_string(c.firstSkippedLine) + ": neither a key nor a value" +
            (c.skippedLines > 1 ? " (" + std::to_string(c.skippedLines) + " such lines)" : ""));
    if (!r.unreadableValues.empty()) add(Join(r.unreadableValues, ", ") + ": cannot be read");
    return out + parts + "; skipped, the other settings are used";
}

std::u16string SettingsLoadMessage(const SettingsLoadReport& r)
{
    if (r.Whole()) return {};
    const std::u16string file = PathText(r.file);
    const std::u16string kept =
        u"程式改寫設定檔之前，會先把原檔另存為 " + PathText(DamagedRegistryCopyPath(r.file)) + u"。";
    const RegistryFileCondition& c = r.condition;
    if (r.unreadable) return u"設定檔無法讀取：" + file + u"\n本次使用預設設定，檔案保持原狀。";
    if (c.tooLarge) return u"設定檔大於16 MiB，沒有讀取：" + file + u"\n本次使用預設設定。" + kept;
    if (c.notText) return u"設定檔不是可讀的文字，沒有讀取：" + file + u"\n本次使用預設設定。" + kept;
    std::u16string details;
    const auto add = [&details](const std::u16string& part) {
        if (!details.empty()) details += u"；";
        details += part;
    };
    if (c.headerMissing) add(u"缺少檔頭");
    if (c.skippedLines > 0)
        add(u"第" + Wide(std::to_string(c.firstSkippedLine)) + u"行" +
            (c.skippedLines > 1 ? u"等" + Wide(std::to_string(c.skippedLines)) + u"行" : u"") + u"無法讀取");
    if (!r.unreadableValues.empty()) {
        std::u16string names;
        for (const std::string& name : r.unreadableValues) names += (names.empty() ? u"" : u"、") + Wide(name);
        add(names + u" 的值無法讀取");
    }
    return u"設定檔有部分內容無法讀取，已略過：" + file + u"\n（" + details + u"）\n其餘設定照常使用。" + kept;
}

}  // namespace twf
