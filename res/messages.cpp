// The texts the program shows outside its forms, in English: message boxes,
// their titles, the tabs, the status line and the review. They are the keys
// of the translation catalogues (i18n/); lupdate finds them here, while the
// pages and the layer use them as they are (pm/translate.cpp holds the
// patterns of texts put together from parts).
#include "res/messages.h"

#include <QtGlobal>

namespace {

// QT_TRANSLATE_NOOP only marks each literal for lupdate under the context "Qarnwell" and leaves it
// as the plain English string, so the array holds the untranslated texts. A translation is found
// only by the same context and the exact same bytes, for example through
// QCoreApplication::translate("Qarnwell", text). Any wording changed here must therefore change
// alike where a page uses the text, or that text loses its catalogue entry. The group comments are
// for readers only; the order matters just for the vector returned below.
const char *const kTexts[] = {
    // Titles of message boxes.
    QT_TRANSLATE_NOOP("Qarnwell", "Error"),
    QT_TRANSLATE_NOOP("Qarnwell", "Warning"),
    QT_TRANSLATE_NOOP("Qarnwell", "WARNING"),
    // The notebook's tabs.
    QT_TRANSLATE_NOOP("Qarnwell", "Shell"),
    QT_TRANSLATE_NOOP("Qarnwell", "Startup"),
    QT_TRANSLATE_NOOP("Qarnwell", "Task Settings"),
    QT_TRANSLATE_NOOP("Qarnwell", "Paths"),
    QT_TRANSLATE_NOOP("Qarnwell", "System"),
    QT_TRANSLATE_NOOP("Qarnwell", "SwapFile"),
    QT_TRANSLATE_NOOP("Qarnwell", "FAT Cache"),
    QT_TRANSLATE_NOOP("Qarnwell", "HPFS Cache"),
    QT_TRANSLATE_NOOP("Qarnwell", "DOS Settings"),
    QT_TRANSLATE_NOOP("Qarnwell", "User Settings"),
    QT_TRANSLATE_NOOP("Qarnwell", "About"),
    // The main window and help.
    QT_TRANSLATE_NOOP("Qarnwell", "Unable to initialize Help!"),
    QT_TRANSLATE_NOOP("Qarnwell", "Unable to display Help!"),
    QT_TRANSLATE_NOOP("Qarnwell", "Help no available."),
    QT_TRANSLATE_NOOP("Qarnwell", "There is no Save to undo."),
    QT_TRANSLATE_NOOP("Qarnwell",
                      "Undo every Save since Qarnwell started, and put CONFIG.SYS and AUTOEXEC.BAT back as they were?"),
    QT_TRANSLATE_NOOP("Qarnwell",
                      "No restart command is set, so Qarnwell cannot restart the system these files belong to. "
                      "Set QARN_RESTART_COMMAND in the environment, or RESTART=command in the [QARN] section of "
                      "QARN.INI, to the command that restarts that system (for example: virsh reboot os2vm)."),
    QT_TRANSLATE_NOOP("Qarnwell", "Restart the system now, so that the saved settings take effect?"),
    QT_TRANSLATE_NOOP("Qarnwell", "Unable to run the restart command."),
    QT_TRANSLATE_NOOP("Qarnwell", "Save changes to the start-up files?"),
    QT_TRANSLATE_NOOP("Qarnwell", "CONFIG.SYS not found: choose Open to pick the file or the OS/2 drive."),
    QT_TRANSLATE_NOOP("Qarnwell", "no problems found"),
    // The choosers.
    QT_TRANSLATE_NOOP("Qarnwell", "Open CONFIG.SYS"),
    QT_TRANSLATE_NOOP("Qarnwell", "Open the folder of an OS/2 drive"),
    QT_TRANSLATE_NOOP("Qarnwell", "Choose the CONFIG.SYS file"),
    QT_TRANSLATE_NOOP("Qarnwell", "Choose the AUTOEXEC.BAT file"),
    QT_TRANSLATE_NOOP("Qarnwell", "All files (*)"),
    QT_TRANSLATE_NOOP("Qarnwell", "Review closed: nothing was written."),
    QT_TRANSLATE_NOOP("Qarnwell", "Review: what Save would write"),
    QT_TRANSLATE_NOOP("Qarnwell", "Changes"),
    QT_TRANSLATE_NOOP("Qarnwell", "&Save these changes"),
    QT_TRANSLATE_NOOP("Qarnwell", "&Close"),
    // The pages.
    QT_TRANSLATE_NOOP("Qarnwell", "Are you sure you want to disable the folders on startup?"),
    QT_TRANSLATE_NOOP("Qarnwell", "PATH setting cannot be blank. Press the Help button"),
    QT_TRANSLATE_NOOP("Qarnwell", "LIBPATH setting cannot be blank. Press the Help button"),
    QT_TRANSLATE_NOOP("Qarnwell", "DPATH setting cannot be blank. Press the Help button"),
    QT_TRANSLATE_NOOP("Qarnwell", "Error writing the PATH settings to CONFIG.SYS file."),
    QT_TRANSLATE_NOOP("Qarnwell", "BUFFERS value must not be over 100."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error writing BUFFERS setting to CONFIG.SYS file."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error writing PROMPT setting to CONFIG.SYS file."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error writing PROTECTONLY setting to CONFIG.SYS file."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error writing PRIORITY_DISK_IO setting to CONFIG.SYS file."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error writing SET KEYS setting to CONFIG.SYS file."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error writing SET DELDIR setting to CONFIG.SYS file."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error deleting SET DELDIR setting from CONFIG.SYS file."),
    QT_TRANSLATE_NOOP("Qarnwell", "REM SET DELDIR statement not found in CONFIG.SYS; Please see online Help."),
    QT_TRANSLATE_NOOP("Qarnwell", "REM SET DELDIR statement not found in AUTOEXEC.BAT file; Please see online help."),
    QT_TRANSLATE_NOOP("Qarnwell", "FILES field value too high. The maximum is 255."),
    QT_TRANSLATE_NOOP("Qarnwell", "SWAPPATH setting can not be blank."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error writing SWAPPATH setting to CONFIG.SYS file."),
    QT_TRANSLATE_NOOP("Qarnwell", "Specified SWAP directory not found; Not saving."),
    QT_TRANSLATE_NOOP("Qarnwell", "FAT Cache Size field cannot be blank."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error writing the FAT cache settings to CONFIG.SYS file."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error deleting the FAT cache settings from CONFIG.SYS file."),
    QT_TRANSLATE_NOOP("Qarnwell", "IFS File field cannot be blank."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error writing the HPFS cache settings to CONFIG.SYS file."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error deleting the HPFS settings from CONFIG.SYS file."),
    QT_TRANSLATE_NOOP("Qarnwell", "Unable to start the editor."),
    QT_TRANSLATE_NOOP("Qarnwell", "Unable to locate the specified CONFIG.SYS file."),
    QT_TRANSLATE_NOOP("Qarnwell", "Unable to locate the specified AUTOEXEC.BAT file."),
    // The store, when a file cannot be read or written.
    QT_TRANSLATE_NOOP("Qarnwell", "Another program kept the file locked; nothing was written."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error deleting entry from file."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error during write of File."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error during write of Temp file."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error opening file for reading."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error opening file for writing."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error opening temp file for writing."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error writing entry to file."),
    QT_TRANSLATE_NOOP("Qarnwell", "Error writing new entry to temp file."),
    QT_TRANSLATE_NOOP("Qarnwell", "The file is larger than 64 MB, more than a start-up file can be; it was not read."),
    QT_TRANSLATE_NOOP("Qarnwell", "The new entry holds a line break, Ctrl-Z or NUL character; nothing was written."),
};

}  // namespace

// Each call copies the array's pointers into a new vector, in the array's order, with std::begin
// and std::end giving the count. Adding or removing a text therefore needs no change here. The
// pointers name string literals, which exist for the whole run of the program, so the returned
// vector can outlive this call and be kept.
std::vector<const char *> QarnMessageTexts() { return {std::begin(kTexts), std::end(kTexts)}; }
