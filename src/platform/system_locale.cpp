/*
 * Turns a POSIX locale name, taken from the environment or given by the caller, into a Windows
 * locale number by comparing its language and territory with a short fixed list.
 */
#include "platform/system_locale.h"

#include <cstdlib>

namespace venmora::platform {

namespace {

std::string Lower(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

int LcidForLocaleName(const std::string &name)
{
    // "language[_territory][.codeset][@modifier]"
    const std::string n = Lower(name.substr(0, name.find_first_of(".@")));
    const std::string language = n.substr(0, n.find('_'));
    // "en_GB.UTF-8" has been cut at the "." and lowered to "en_gb" by now; it splits into "en" and
    // "gb" and gives 2057.
    const std::string territory = n.find('_') == std::string::npos ? std::string() : n.substr(n.find('_') + 1);
    if (language == "ja")
        return 1041;
    if (language == "en") {
        if (territory == "gb")
            return 2057;
        if (territory == "au")
            return 3081;
        if (territory == "ca")
            return 4105;
        return 1033;
    }
    return 1033;
}

int SystemDefaultLcid()
{
    for (const char *var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *v = std::getenv(var);
        // A variable that is set but empty counts as unset.
        if (v && *v)
            return LcidForLocaleName(v);
    }
    return 1033;
}

} // namespace venmora::platform
