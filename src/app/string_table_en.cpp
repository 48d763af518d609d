// The built-in English string table, sorted by id.
//
// Texts are used exactly as they stand, including their spelling, access-key
// marks ("&"), trailing blanks and format specifiers. Entries 1096, 1104 and
// 1097 name settings sections, style files and the key of an earlier
// version's settings; 1108 and 1139
// are the record formats of the style files; 1201-1216, 1234 and 1267-1270
// are the comment header lines of a style file and must begin with ";".
#include "app/string_table.h"

#include <iterator>

namespace venmora {
namespace {

// Supplies the English texts that other languages are measured against and fall back to. The rows
// are checked for order while compiling, then handed out as a read-only view, which
// string_table.cpp copies once into the list its binary search runs on. A gap between ids is
// allowed: a search for 1102 lands on 1104, sees a different id and yields the empty text. The ids
// here also decide what a language module may supply, since a module text whose id has no row is
// dropped on loading. Removing a row therefore silences that id in the other languages too, not in
// English alone.
constexpr StringEntry kEnglish[] = {
    {100, "Version information"},
    {1089, "ENU"},
    {1090, " BRIVANE. All rights reserved."},
    {1091, "Designed and written by the Venmora team"},
    {1092, "https://www.brivane.example/venmora/"},
    {1093, "Please correct 'Unit frictional loss' or 'maximum air velocity'"},
    {1094, "Venmora - Error"},
    {1095, "Flow Rate is too big."},
    {1096, "Venmora_Duct.cfg"},
    {1097, "\\Brivane\\Venmora"},
    {1098, "View on &Top Most"},
    {1099, "&About..."},
    {1100, "Duct selection style number is illegitimate."},
    {1101, "Duct selection style is not registered."},
    {1104, "Venmora_Defu.cfg"},
    {1105, "Diffuser style number is illegitimate."},
    {1106, "Diffuser selection style is not registered."},
    {1107, "configs: %s, %s, %s, %s"},
    {1108, "%3d,\"%s\",%3d,%7.2f,%7.2f,%7.2f,%7.2f,%9.5f,%7.2f,%5.2f,%2d,%2d,%2d,%2d,%2d,%2d"},
    {1109, "Settings to select DUCT size"},
    {1110, "need files-["},
    {1111, "] are not found.\nCan not start."},
    {1112, "Files["},
    {1113, "] ...Unable to save."},
    {1114, "configs: FreeArea - %3d %%, Velocity - %s %s"},
    {1115, "Settings to select Diffuser, Air Grille"},
    {1116, "&Theme"},
    {1117, "&Help"},
    {1119, "&Duct Size"},
    {1120, "Diffuser, Air &Grille"},
    {1121, "&Flow Rate"},
    {1122, "Calc"},
    {1123, "&Default"},
    {1124, "Setting"},
    {1125, "Duct Size"},
    {1126, "Properties of selected Duct  "},
    {1127, "Size"},
    {1128, "Aspect Ratio:"},
    {1129, "Velocity"},
    {1130, "D. P."},
    {1131, "Default"},
    {1132, "Pr."},
    {1134, "&Language"},
    {1135, "STD.Flow"},
    {1136, "E. D."},
    {1137, "Ve. E.D."},
    {1138, "ReCalc"},
    {1139, "%3d,\"%s\",%7.2f,%7.2f,%7.2f,%2d,%2d,%2d,%2d"},
    {1140, "Diffuser, Air Grille Size"},
    {1141, "Properties of selected Diffuser, Air Grille  "},
    {1142, "Size"},
    {1143, "F. Area[%]:"},
    {1144, "N. Area"},
    {1145, "E. Area"},
    {1146, "S. Velocity"},
    {1147, "STD.Flow"},
    {1148, "The file \"%s\" already exists. Do you wish to overwrite it?"},
    {1149, "Unable to open \"%s\" for reading."},
    {1150, "Please check Pressure , Temperature and  Humidity."},
    {1151, "Smooth(PVC planstic pipe)"},
    {1152, "Medium smooth(Galvanized steel)"},
    {1153, "Average(Galvanized steel)"},
    {1154, "Medium rough(Fibrous glass)"},
    {1155, "Rough(Concrete)"},
    {1157, "Vnmra_Help_en.html"},
    {1201, ";--------------------------------------------------------------------"},
    {1202, ";*Config of DUCT size"},
    {1203, ";Form:[Row No.,\"Style Name\",Material,Air Velocity,DeltaP,Units]"},
    {1204, ";  Row No.            :Positive number   (>0)"},
    {1205, ";  Style Name         :Strings (Double quotation[\"]with it binds)"},
    {1206, ";  Material           :Positive number(>0)"},
    {1207, ";  Wind Velocity      :Real number    (>0)"},
    {1208, ";  Friction loss/m    :Real number    (>0)"},
    {1209, ";  Limit Aspect Ratio :Real number    (>0)"},
    {1210, ";  roughness(othrer)  :Real number    (>0)"},
    {1211, ";*Config of DIFFUSER size"},
    {1212, ";Form:[Row No.,\"Style Name\",Numerical aperture,Air Velocity]"},
    {1213, ";  Row No.            :Positive number(>0)"},
    {1214, ";  Style Name         :Strings (Double quotation[\"]with it binds)"},
    {1215, ";  Numerical aperture :Real number    (>0)"},
    {1216, ";  Wind Velocity      :Real number    (>0)"},
    {1218, "New Style Name"},
    {1219, "Style Name:\n\n  \""},
    {1220, "\"\n\n  delete this style?"},
    {1221, "Rename Style Name"},
    {1223, "&Style Name to select"},
    {1224, "&New"},
    {1225, "&Rename"},
    {1226, "&Delete"},
    {1227, "Standard to select"},
    {1228, "Duct Material:"},
    {1229, "Absolute Roughness"},
    {1230, "Max Air Velocity:"},
    {1231, "or less"},
    {1232, "Max friction loss"},
    {1233, "Aspect Ratio:"},
    {1234, ";*Config-file for Venmora"},
    {1235, "Standard to select"},
    {1236, "Numerical aperture[%]:"},
    {1237, "Surface wind velocity"},
    {1238, "&Save"},
    {1239, "&Apply"},
    {1240, "&Cancel"},
    {1241, "Can not delete all Style."},
    {1242, "Venmora - Error"},
    {1243, "Venmora - Warning"},
    {1244, "Config-file (*.cfg)|*.CFG|All files (*.*)|*.*"},
    {1245, "Select file for exported settings"},
    {1246, "Length"},
    {1247, "Air Flow"},
    {1248, "Velocity"},
    {1249, "Friction loss"},
    {1250, "Pressure"},
    {1251, "Area"},
    {1252, "English"},
    {1253, "Japanese"},
    {1254, "Style"},
    {1255, "other..."},
    {1256, "&Units"},
    {1257, "User &interface(common)"},
    {1258, "View on Top"},
    {1259, "Language:"},
    {1260, "Theme:"},
    {1261, "Save to &File"},
    {1262, "&Load from File"},
    {1263, "Temperature"},
    {1264, "Pressure"},
    {1265, "Relative humidity[%]:"},
    {1266, "Temperature is between %s and %s."},
    {1267, ";  Atmospheric pressure:Real number    (>0)"},
    {1268, ";  Tempreture         :Real number    (>0)"},
    {1269, ";  Humidity           :Real number    (>0)"},
    {1270, ";  Unit(flow,loss,velo,size,pres,temp):int number    (>0)"},
    {1271, "Select file to import settings"},
    {1272, "Font:"},
    {1300, "Style Name:\n  \""},
    {1301, "\" has already been registered!"},
    {1302, "Style Name"},
    {1303, "&OK"},
    {1304, "&Cancel"},
    {1320, "The style list \"%s\" stops at an empty field; the styles after it were not loaded. Saving the styles now would remove them."},
    {1321, "The style list \"%s\" in the settings file holds too many fields to be loaded; it was not read."},
    {1330, "The list of rectangular ducts stops after %d rows. The aspect ratio limit of this style would list many more; a lower limit lists them all."},
    {1340, "The settings file \"%s\" has reached the 32 MiB that the program can read. A setting is saved in it only where that keeps it within this size, and the file keeps what it holds; remove the file or make it smaller to save every setting again."},
};

// Compares each row with the one before it, which is enough for the whole table: if every
// neighbouring pair rises, no two rows further apart can be equal or out of order. It has to stay
// constexpr, and so does the array it reads, because the result is needed while compiling.
constexpr bool SortedUnique()
{
    // Starts at 1 because each step looks back at row i - 1; starting at 0 would wrap the unsigned
    // index and read outside the array. The test inside uses >= so that equal ids fail as well:
    // 1101 followed by 1104 passes, 1104 followed by 1104 does not, and neither does 1104 followed
    // by 1101.
    for (std::size_t i = 1; i < std::size(kEnglish); ++i)
        if (kEnglish[i - 1].id >= kEnglish[i].id)
            return false;
    // Reached only when no pair failed; a table of a single row has no pair to compare and passes
    // too.
    return true;
}
// Stops the build when a row is added in the wrong place or an id is used twice, although the
// message speaks of sorting alone. Without it the mistake would show only at run time: the binary
// search in Find could miss an entry that is present, and of two rows with the same id it would
// return the first and never the second.
static_assert(SortedUnique(), "the English string table must be sorted by id");

}  // namespace

// The only way to the table from outside, as the array itself is local to this source file. The
// caller gets a view and owns nothing; the array has static storage, so the view and the text
// pointers in its rows stay usable for the whole run.
std::span<const StringEntry> EnglishStringTable()
{
    // The array converts to a span that takes its length from the array type, so a new row needs
    // no count changed anywhere. No row is copied here.
    return kEnglish;
}

}  // namespace venmora
