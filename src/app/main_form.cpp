// Construction of the main window and the process conventions it sets.
#include "app/Main.h"

#include "app/language_module.h"
#include "app/language_notice.h"
#include "app/settings_notice.h"
#include "app/settings_path.h"
#include "app/settings_start_read.h"
#include "app/startup_steps.h"
#include "app/string_table.h"
#include "app/version.h"
#include "platform/settings_store.h"
#include "platform/system_locale.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/system_locale.h"
#include "platform/widgets/toolkit_language.h"

TForm1 *Form1 = nullptr;
std::unique_ptr<StringList> DuctFlowHistory;
std::unique_ptr<StringList> DiffuserFlowHistory;

TForm1::TForm1()
{
    Form1 = this;
    bool fpChanged = false;
    try {
        // Errors of the change events that construction causes end it.
        venmora::widgets::HandlerScope scope;

        CreateControls();
        WireEvents();

        VersionText = venmora::GetVersionText();

        SavedFpuCW = venmora::platform::SaveFpEnvironment();
        venmora::platform::SetCalculationFpConvention();
        fpChanged = true;

        // The separator the user sees and types; every conversion inside
        // the program uses "." whatever the locale.
        LocaleSepNotDot = false;
        LocaleDecimalSep = venmora::widgets::SystemDecimalSeparator();
        if (LocaleDecimalSep != ".")
            LocaleSepNotDot = true;

        // A settings file too large to be read, or one that a write would
        // carry past that size, is told of once in this run; so is one that
        // cannot be written in place.
        InstallSettingsNotices();
        {
            // What the settings file has to tell before the language is
            // loaded is told in that language.
            const SettingsNoticesHeld held;
            // The settings file is read once for the whole start: a write
            // of it that an ended run left half done (in a folder where it
            // is written in place) is settled first, another program's
            // write waited for once, and every later reader takes that read.
            // One that cannot be read leaves the run with the defaults, and
            // is never written over by them.
            ReadSettingsAtStart();
            const std::string path = venmora::GetSettingsPath();
            const std::optional<venmora::IniDocument> settings = venmora::SettingsReadAtStart(path);
            Lang = settings ? settings->ReadInteger("Common", "Lang", -1) : -1;
            if (Lang == -1) {
                // A first start speaks the language the user chose in an
                // earlier version, whose settings the start-up is about to
                // carry over; else the system's.
                Lang = LegacyLanguage().value_or(venmora::platform::SystemDefaultLcid() == 1041 ? 1 : 0);
                // A choice that cannot be stored holds for this run (the
                // user hears why), and the next start chooses again. A run
                // that could not read the file stores nothing in it, and
                // has said so.
                if (settings) {
                    const int lang = Lang;
                    venmora::ChangeSettings(path, [lang](venmora::IniDocument &doc) {
                        // Another instance may have stored one meanwhile.
                        int stored = 0;
                        if (venmora::ParseIniInteger(doc.ReadString("Common", "Lang", ""), stored))
                            return false;
                        doc.WriteString("Common", "Lang", std::to_string(lang));
                        return true;
                    });
                }
            }
            if (Lang == 0)
                English1->setChecked(true);
            else if (Lang == 1)
                Japanese1->setChecked(true);
            venmora::PassedOverLines passedOver;
            venmora::LoadLanguageModuleForLocale(venmora::ProgramFileInFolder(), Lang == 1 ? 1041 : 1033,
                                                 &passedOver);
            LanguageLinesNotice = venmora::PassedOverNotice(passedOver);
            // The toolkit's own buttons and file dialogs speak the language
            // whose texts are loaded.
            venmora::widgets::UseToolkitLanguage(venmora::LanguageInUse());
        }

        for (venmora::widgets::Edit *e :
             {Q1, E_w, E_h, E_as, E_wv, M_wv, E_dp, E_ap, E_aq, E_fai, Q3, bE_w, bE_h, hsk, hsv, hsj, hsy, haq})
            e->SetText(std::string());

        DuctStyleCB->SetItemIndex(0);
        KiguStyleCB->SetItemIndex(0);

        DuctTabColoured = false;
        DiffuserTabColoured = false;
        ActiveTab = 0;
    } catch (...) {
        if (fpChanged)
            venmora::platform::RestoreFpEnvironment(SavedFpuCW);
        if (Form1 == this)
            Form1 = nullptr;
        throw;
    }
}

TForm1::~TForm1()
{
    // Nothing leaves it: every failure of the last write of the settings is
    // told by the settings store itself, whatever it is.
    FormDestroy(this);
    if (Form1 == this)
        Form1 = nullptr;
}

std::unique_ptr<TForm1> TForm1::Create()
{
    auto form = std::make_unique<TForm1>();
    TForm1 *f = form.get();
    venmora::widgets::RunGuarded([f] { f->FormCreate(f); });
    // The window opens ready for its main road, a flow typed and Enter: its
    // first activation gives the focus to the flow box of the tab shown, as
    // entering that tab does, rather than to the first control (the tabs).
    venmora::widgets::RunGuarded([f] { (f->PC_1->ActivePage() == f->TS_2 ? f->Q3 : f->Q1)->setFocus(); });
    return form;
}
