<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutPage</name>
    <message>
        <source>Product Information</source>
        <translation>Produktinformation</translation>
    </message>
    <message>
        <source>Qarnwell</source>
        <translation>Qarnwell</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Made by the Qarnwell project</source>
        <translation>Erstellt vom Qarnwell-Projekt</translation>
    </message>
    <message>
        <source>Technical Support</source>
        <translation>Technische Unterstützung</translation>
    </message>
    <message>
        <source>Report problems to the Qarnwell project: press Help on this page to see how</source>
        <translation>Melden Sie Probleme dem Qarnwell-Projekt: wie, zeigt die Hilfe dieser Seite</translation>
    </message>
</context>
<context>
    <name>DOSPageForm</name>
    <message>
        <source>DOS settings</source>
        <translation>DOS-Einstellungen</translation>
    </message>
    <message>
        <source>~Files: </source>
        <translation>Da~teien: </translation>
    </message>
    <message>
        <source>~Path:</source>
        <translation>Pfa~d:</translation>
    </message>
    <message>
        <source>~DOS=High</source>
        <translation>D~OS=High</translation>
    </message>
    <message>
        <source>DOS~Key on</source>
        <translation>DOS~Key an</translation>
    </message>
    <message>
        <source>Promp~t:</source>
        <translation>Ein~gabeaufforderung:</translation>
    </message>
    <message>
        <source>RA~M size:</source>
        <translation>RA~M-Größe:</translation>
    </message>
    <message>
        <source>UM~B&apos;s</source>
        <translation>~UMBs</translation>
    </message>
    <message>
        <source>U~ndelete</source>
        <translation>Gelöschte ~wiederherstellen</translation>
    </message>
    <message>
        <source>Br~eak On</source>
        <translation>Br~eak an</translation>
    </message>
</context>
<context>
    <name>FATPageForm</name>
    <message>
        <source>FAT Disk Cache Settings</source>
        <translation>Einstellungen des FAT-Plattencaches</translation>
    </message>
    <message>
        <source>~Enabled</source>
        <translation>~Eingeschaltet</translation>
    </message>
    <message>
        <source>~Threshold:</source>
        <translation>Sch~welle:</translation>
    </message>
    <message>
        <source>~LazyWrite enabled</source>
        <translation>~LazyWrite eingeschaltet</translation>
    </message>
    <message>
        <source>Si~ze:</source>
        <translation>~Größe:</translation>
    </message>
    <message>
        <source>Auto~check:</source>
        <translation>A~utoprüfung:</translation>
    </message>
</context>
<context>
    <name>HPFSPageForm</name>
    <message>
        <source>HPFS Disk Cache Settings</source>
        <translation>Einstellungen des HPFS-Plattencaches</translation>
    </message>
    <message>
        <source>~Enabled</source>
        <translation>~Eingeschaltet</translation>
    </message>
    <message>
        <source>~IFS File:</source>
        <translation>~IFS-Datei:</translation>
    </message>
    <message>
        <source>~Max. Record size:</source>
        <translation>~Max. Satzgröße:</translation>
    </message>
    <message>
        <source>~LazyWrite enabled</source>
        <translation>~LazyWrite eingeschaltet</translation>
    </message>
    <message>
        <source>Cache Si~ze:</source>
        <translation>Cache-~Größe:</translation>
    </message>
    <message>
        <source>Auto~Check:</source>
        <translation>A~utoprüfung:</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>Qarnwell</source>
        <translation>Qarnwell</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>~Save</source>
        <translation>~Speichern</translation>
    </message>
    <message>
        <source>Re~view…</source>
        <translation>~Prüfen…</translation>
    </message>
    <message>
        <source>Show what Save would write, and save it from there</source>
        <translation>Zeigt, was Speichern schreiben würde, und speichert von dort aus</translation>
    </message>
    <message>
        <source>E~xit</source>
        <translation>~Beenden</translation>
    </message>
    <message>
        <source>~Help</source>
        <translation>~Hilfe</translation>
    </message>
    <message>
        <source>~Undo last</source>
        <translation>Letztes ~rückgängig</translation>
    </message>
    <message>
        <source>Undo ~all</source>
        <translation>~Alles rückgängig</translation>
    </message>
    <message>
        <source>~Open…</source>
        <translation>Ö~ffnen…</translation>
    </message>
    <message>
        <source>Choose the CONFIG.SYS to work on, or the folder of an OS/2 drive</source>
        <translation>Wählt die zu bearbeitende CONFIG.SYS oder den Ordner eines OS/2-Laufwerks</translation>
    </message>
    <message>
        <source>988:CONFIG.SYS ~file…
987:OS/2 ~drive folder…</source>
        <translation>988:CONFIG.SYS-~Datei…
987:~Ordner eines OS/2-Laufwerks…</translation>
    </message>
    <message>
        <source>~Restart</source>
        <translation>~Neu starten</translation>
    </message>
</context>
<context>
    <name>PathsPage</name>
    <message>
        <source>Path settings</source>
        <translation>Pfadeinstellungen</translation>
    </message>
    <message>
        <source>~Program path(PATH):</source>
        <translation>Pro~grammpfad(PATH):</translation>
    </message>
    <message>
        <source>~Library path(LIBPATH): </source>
        <translation>Bib~liothekspfad(LIBPATH): </translation>
    </message>
    <message>
        <source>~Data path(DPATH):</source>
        <translation>~Datenpfad(DPATH):</translation>
    </message>
</context>
<context>
    <name>Qarnwell</name>
    <message>
        <source>Saved: %1; %2</source>
        <translation>Gespeichert: %1; %2</translation>
    </message>
    <message>
        <source>%1. Not written: %2</source>
        <translation>%1. Nicht geschrieben: %2</translation>
    </message>
    <message>
        <source>%1. Not saved: %2</source>
        <translation>%1. Nicht gespeichert: %2</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>%1 unchanged</source>
        <translation>%1 unverändert</translation>
    </message>
    <message>
        <source>%1, 1 line changed</source>
        <translation>%1, 1 Zeile geändert</translation>
    </message>
    <message>
        <source>%1, %2 lines changed</source>
        <translation>%1, %2 Zeilen geändert</translation>
    </message>
    <message>
        <source>%1: %2 (its drive is not mapped)</source>
        <translation>%1: %2 (sein Laufwerk ist keinem Ordner zugeordnet)</translation>
    </message>
    <message>
        <source>%1: %2 (missing)</source>
        <translation>%1: %2 (fehlt)</translation>
    </message>
    <message>
        <source>%1: %2 (larger than 64 MB: not read)</source>
        <translation>%1: %2 (größer als 64 MB: nicht gelesen)</translation>
    </message>
    <message>
        <source>%1: %2 (cannot be read)</source>
        <translation>%1: %2 (nicht lesbar)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 Nothing was saved.</source>
        <translation>%1 Es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>Error writing the backup file %1.</source>
        <translation>Fehler beim Schreiben der Sicherungsdatei %1.</translation>
    </message>
    <message>
        <source>Unable to find %1! Continue??</source>
        <translation>%1 nicht gefunden! Trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>%1 has been changed outside Qarnwell since it was saved. Undo anyway, and lose that change?</source>
        <translation>%1 wurde nach dem Speichern außerhalb von Qarnwell geändert. Trotzdem rückgängig machen und diese Änderung verlieren?</translation>
    </message>
    <message>
        <source>%1 has been changed since the review was made; nothing was saved. The review shows it again as it is now.</source>
        <translation>%1 wurde seit der Prüfung geändert; es wurde nichts gespeichert. Die Prüfung zeigt die Datei erneut, wie sie jetzt ist.</translation>
    </message>
    <message>
        <source>%1; the files are read in code page 850.</source>
        <translation>%1; die Dateien werden in Codepage 850 gelesen.</translation>
    </message>
    <message>
        <source>CODEPAGE=%1 in QARN.INI is not a code page that can be used here</source>
        <translation>CODEPAGE=%1 in QARN.INI ist keine Codepage, die hier verwendet werden kann</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>%1: no change</source>
        <translation>%1: keine Änderung</translation>
    </message>
    <message>
        <source>@@ near line %1 @@</source>
        <translation>@@ bei Zeile %1 @@</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>WARNUNG</translation>
    </message>
    <message>
        <source>Shell</source>
        <translation>Shell</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Task Settings</source>
        <translation>Tasking</translation>
    </message>
    <message>
        <source>Paths</source>
        <translation>Pfade</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>SwapFile</source>
        <translation>Auslagerung</translation>
    </message>
    <message>
        <source>FAT Cache</source>
        <translation>FAT-Cache</translation>
    </message>
    <message>
        <source>HPFS Cache</source>
        <translation>HPFS-Cache</translation>
    </message>
    <message>
        <source>DOS Settings</source>
        <translation>DOS</translation>
    </message>
    <message>
        <source>User Settings</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Unable to initialize Help!</source>
        <translation>Die Hilfe kann nicht gestartet werden!</translation>
    </message>
    <message>
        <source>Unable to display Help!</source>
        <translation>Die Hilfe kann nicht angezeigt werden!</translation>
    </message>
    <message>
        <source>Help no available.</source>
        <translation>Keine Hilfe verfügbar.</translation>
    </message>
    <message>
        <source>There is no Save to undo.</source>
        <translation>Es gibt kein Speichern, das rückgängig gemacht werden kann.</translation>
    </message>
    <message>
        <source>Undo every Save since Qarnwell started, and put CONFIG.SYS and AUTOEXEC.BAT back as they were?</source>
        <translation>Jedes Speichern seit dem Start von Qarnwell rückgängig machen und CONFIG.SYS und AUTOEXEC.BAT so zurücklegen, wie sie waren?</translation>
    </message>
    <message>
        <source>No restart command is set, so Qarnwell cannot restart the system these files belong to. Set QARN_RESTART_COMMAND in the environment, or RESTART=command in the [QARN] section of QARN.INI, to the command that restarts that system (for example: virsh reboot os2vm).</source>
        <translation>Es ist kein Neustartbefehl festgelegt, daher kann Qarnwell das System, zu dem diese Dateien gehören, nicht neu starten. Setzen Sie QARN_RESTART_COMMAND in der Umgebung oder RESTART=Befehl im Abschnitt [QARN] der QARN.INI auf den Befehl, der dieses System neu startet (zum Beispiel: virsh reboot os2vm).</translation>
    </message>
    <message>
        <source>Restart the system now, so that the saved settings take effect?</source>
        <translation>Das System jetzt neu starten, damit die gespeicherten Einstellungen wirksam werden?</translation>
    </message>
    <message>
        <source>Unable to run the restart command.</source>
        <translation>Der Neustartbefehl kann nicht ausgeführt werden.</translation>
    </message>
    <message>
        <source>Review closed: nothing was written.</source>
        <translation>Prüfung geschlossen: es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>Review: what Save would write</source>
        <translation>Prüfung: was Speichern schreiben würde</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Änderungen</translation>
    </message>
    <message>
        <source>&amp;Save these changes</source>
        <translation>&amp;Diese Änderungen speichern</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Are you sure you want to disable the folders on startup?</source>
        <translation>Sollen die Ordner beim Start wirklich ausgeschaltet werden?</translation>
    </message>
    <message>
        <source>PATH setting cannot be blank. Press the Help button</source>
        <translation>Die Einstellung PATH darf nicht leer sein. Drücken Sie den Knopf Hilfe</translation>
    </message>
    <message>
        <source>LIBPATH setting cannot be blank. Press the Help button</source>
        <translation>Die Einstellung LIBPATH darf nicht leer sein. Drücken Sie den Knopf Hilfe</translation>
    </message>
    <message>
        <source>DPATH setting cannot be blank. Press the Help button</source>
        <translation>Die Einstellung DPATH darf nicht leer sein. Drücken Sie den Knopf Hilfe</translation>
    </message>
    <message>
        <source>Error writing the PATH settings to CONFIG.SYS file.</source>
        <translation>Fehler beim Schreiben der PATH-Einstellungen in die Datei CONFIG.SYS.</translation>
    </message>
    <message>
        <source>BUFFERS value must not be over 100.</source>
        <translation>Der Wert von BUFFERS darf nicht über 100 liegen.</translation>
    </message>
    <message>
        <source>Error writing BUFFERS setting to CONFIG.SYS file.</source>
        <translation>Fehler beim Schreiben der Einstellung BUFFERS in die Datei CONFIG.SYS.</translation>
    </message>
    <message>
        <source>Error writing PROMPT setting to CONFIG.SYS file.</source>
        <translation>Fehler beim Schreiben der Einstellung PROMPT in die Datei CONFIG.SYS.</translation>
    </message>
    <message>
        <source>Error writing PROTECTONLY setting to CONFIG.SYS file.</source>
        <translation>Fehler beim Schreiben der Einstellung PROTECTONLY in die Datei CONFIG.SYS.</translation>
    </message>
    <message>
        <source>Error writing PRIORITY_DISK_IO setting to CONFIG.SYS file.</source>
        <translation>Fehler beim Schreiben der Einstellung PRIORITY_DISK_IO in die Datei CONFIG.SYS.</translation>
    </message>
    <message>
        <source>Error writing SET KEYS setting to CONFIG.SYS file.</source>
        <translation>Fehler beim Schreiben der Einstellung SET KEYS in die Datei CONFIG.SYS.</translation>
    </message>
    <message>
        <source>Error writing SET DELDIR setting to CONFIG.SYS file.</source>
        <translation>Fehler beim Schreiben der Einstellung SET DELDIR in die Datei CONFIG.SYS.</translation>
    </message>
    <message>
        <source>Error deleting SET DELDIR setting from CONFIG.SYS file.</source>
        <translation>Fehler beim Löschen der Einstellung SET DELDIR aus der Datei CONFIG.SYS.</translation>
    </message>
    <message>
        <source>REM SET DELDIR statement not found in CONFIG.SYS; Please see online Help.</source>
        <translation>Die Anweisung REM SET DELDIR wurde in CONFIG.SYS nicht gefunden; bitte lesen Sie die Online-Hilfe.</translation>
    </message>
    <message>
        <source>REM SET DELDIR statement not found in AUTOEXEC.BAT file; Please see online help.</source>
        <translation>Die Anweisung REM SET DELDIR wurde in der Datei AUTOEXEC.BAT nicht gefunden; bitte lesen Sie die Online-Hilfe.</translation>
    </message>
    <message>
        <source>FILES field value too high. The maximum is 255.</source>
        <translation>Der Wert im Feld FILES ist zu hoch. Das Maximum ist 255.</translation>
    </message>
    <message>
        <source>SWAPPATH setting can not be blank.</source>
        <translation>Die Einstellung SWAPPATH darf nicht leer sein.</translation>
    </message>
    <message>
        <source>Error writing SWAPPATH setting to CONFIG.SYS file.</source>
        <translation>Fehler beim Schreiben der Einstellung SWAPPATH in die Datei CONFIG.SYS.</translation>
    </message>
    <message>
        <source>Specified SWAP directory not found; Not saving.</source>
        <translation>Der angegebene Auslagerungsordner wurde nicht gefunden; es wird nicht gespeichert.</translation>
    </message>
    <message>
        <source>FAT Cache Size field cannot be blank.</source>
        <translation>Das Feld für die Größe des FAT-Caches darf nicht leer sein.</translation>
    </message>
    <message>
        <source>Error writing the FAT cache settings to CONFIG.SYS file.</source>
        <translation>Fehler beim Schreiben der FAT-Cache-Einstellungen in die Datei CONFIG.SYS.</translation>
    </message>
    <message>
        <source>Error deleting the FAT cache settings from CONFIG.SYS file.</source>
        <translation>Fehler beim Löschen der FAT-Cache-Einstellungen aus der Datei CONFIG.SYS.</translation>
    </message>
    <message>
        <source>IFS File field cannot be blank.</source>
        <translation>Das Feld IFS-Datei darf nicht leer sein.</translation>
    </message>
    <message>
        <source>Error writing the HPFS cache settings to CONFIG.SYS file.</source>
        <translation>Fehler beim Schreiben der HPFS-Cache-Einstellungen in die Datei CONFIG.SYS.</translation>
    </message>
    <message>
        <source>Error deleting the HPFS settings from CONFIG.SYS file.</source>
        <translation>Fehler beim Löschen der HPFS-Einstellungen aus der Datei CONFIG.SYS.</translation>
    </message>
    <message>
        <source>Unable to start the editor.</source>
        <translation>Der Editor kann nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Unable to locate the specified CONFIG.SYS file.</source>
        <translation>Die angegebene Datei CONFIG.SYS wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Unable to locate the specified AUTOEXEC.BAT file.</source>
        <translation>Die angegebene Datei AUTOEXEC.BAT wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Another program kept the file locked; nothing was written.</source>
        <translation>Ein anderes Programm hielt die Datei gesperrt; es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>Error deleting entry from file.</source>
        <translation>Fehler beim Löschen des Eintrags aus der Datei.</translation>
    </message>
    <message>
        <source>Error during write of File.</source>
        <translation>Fehler beim Schreiben der Datei.</translation>
    </message>
    <message>
        <source>Error during write of Temp file.</source>
        <translation>Fehler beim Schreiben der temporären Datei.</translation>
    </message>
    <message>
        <source>Error opening file for reading.</source>
        <translation>Fehler beim Öffnen der Datei zum Lesen.</translation>
    </message>
    <message>
        <source>Error opening file for writing.</source>
        <translation>Fehler beim Öffnen der Datei zum Schreiben.</translation>
    </message>
    <message>
        <source>Error opening temp file for writing.</source>
        <translation>Fehler beim Öffnen der temporären Datei zum Schreiben.</translation>
    </message>
    <message>
        <source>Error writing entry to file.</source>
        <translation>Fehler beim Schreiben des Eintrags in die Datei.</translation>
    </message>
    <message>
        <source>Error writing new entry to temp file.</source>
        <translation>Fehler beim Schreiben des neuen Eintrags in die temporäre Datei.</translation>
    </message>
    <message>
        <source>The file is larger than 64 MB, more than a start-up file can be; it was not read.</source>
        <translation>Die Datei ist größer als 64 MB, mehr als eine Startdatei sein kann; sie wurde nicht gelesen.</translation>
    </message>
    <message>
        <source>The new entry holds a line break, Ctrl-Z or NUL character; nothing was written.</source>
        <translation>Der neue Eintrag enthält einen Zeilenumbruch, Strg-Z oder ein NUL-Zeichen; es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>There is no CONFIG.SYS in %1.</source>
        <translation>In %1 gibt es keine CONFIG.SYS.</translation>
    </message>
    <message>
        <source>%1. Check: %2</source>
        <translation>%1. Prüfung: %2</translation>
    </message>
    <message>
        <source>Check: %1</source>
        <translation>Prüfung: %1</translation>
    </message>
    <message>
        <source>%1 error, %2 warning</source>
        <translation>%1 Fehler, %2 Warnung</translation>
    </message>
    <message>
        <source>%1 error, %2 warnings</source>
        <translation>%1 Fehler, %2 Warnungen</translation>
    </message>
    <message>
        <source>%1 errors, %2 warning</source>
        <translation>%1 Fehler, %2 Warnung</translation>
    </message>
    <message>
        <source>%1 errors, %2 warnings</source>
        <translation>%1 Fehler, %2 Warnungen</translation>
    </message>
    <message>
        <source>Not checked: the names on drive %1:, which has no folder in the drive map (give one with --drive %2:=FOLDER or in [DRIVES] of QARN.INI).</source>
        <translation>Nicht geprüft: die Namen auf Laufwerk %1:, das in der Laufwerkszuordnung keinen Ordner hat (einen angeben mit --drive %2:=ORDNER oder unter [DRIVES] in QARN.INI).</translation>
    </message>
    <message>
        <source>%1 is not the HPFS driver HPFS.IFS. Write it as the IFS file all the same?</source>
        <translation>%1 ist nicht der HPFS-Treiber HPFS.IFS. Trotzdem als IFS-Datei schreiben?</translation>
    </message>
    <message>
        <source>Save changes to the start-up files?</source>
        <translation>Änderungen an den Startdateien speichern?</translation>
    </message>
    <message>
        <source>CONFIG.SYS not found: choose Open to pick the file or the OS/2 drive.</source>
        <translation>CONFIG.SYS nicht gefunden: wählen Sie mit Öffnen die Datei oder das OS/2-Laufwerk.</translation>
    </message>
    <message>
        <source>no problems found</source>
        <translation>keine Probleme gefunden</translation>
    </message>
    <message>
        <source>Open CONFIG.SYS</source>
        <translation>CONFIG.SYS öffnen</translation>
    </message>
    <message>
        <source>Open the folder of an OS/2 drive</source>
        <translation>Ordner eines OS/2-Laufwerks öffnen</translation>
    </message>
    <message>
        <source>Choose the CONFIG.SYS file</source>
        <translation>Datei CONFIG.SYS wählen</translation>
    </message>
    <message>
        <source>Choose the AUTOEXEC.BAT file</source>
        <translation>Datei AUTOEXEC.BAT wählen</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>ShellPageForm</name>
    <message>
        <source>Shell/COMSPEC settings</source>
        <translation>Shell- und COMSPEC-Einstellungen</translation>
    </message>
    <message>
        <source>~Workplace Shell: </source>
        <translation>~Workplace Shell: </translation>
    </message>
    <message>
        <source>~COMSPEC: </source>
        <translation>~COMSPEC: </translation>
    </message>
</context>
<context>
    <name>StartupPageForm</name>
    <message>
        <source>Startup settings</source>
        <translation>Starteinstellungen</translation>
    </message>
    <message>
        <source>~Programs</source>
        <translation>Pro~gramme</translation>
    </message>
    <message>
        <source>~Folders</source>
        <translation>~Ordner</translation>
    </message>
    <message>
        <source>~Connections</source>
        <translation>~Verbindungen</translation>
    </message>
    <message>
        <source>Restart Objects</source>
        <translation>Objekte neu starten</translation>
    </message>
    <message>
        <source>Au~tostart</source>
        <translation>Au~tostart</translation>
    </message>
    <message>
        <source>Tas~k list</source>
        <translation>Fenster~liste</translation>
    </message>
    <message>
        <source>Startup Fo~lders Only</source>
        <translation>N~ur Startordner</translation>
    </message>
</context>
<context>
    <name>SwapFilePageForm</name>
    <message>
        <source>SwapFile Settings</source>
        <translation>Einstellungen der Auslagerungsdatei</translation>
    </message>
    <message>
        <source>Swap file folder, minimum free space and initial size</source>
        <translation>Ordner der Auslagerungsdatei, mindestens freier Platz und Anfangsgröße</translation>
    </message>
    <message>
        <source>Swap~File:</source>
        <translation>Auslagerungs~datei:</translation>
    </message>
</context>
<context>
    <name>SystemPageForm</name>
    <message>
        <source>System Settings</source>
        <translation>Systemeinstellungen</translation>
    </message>
    <message>
        <source>~Buffers: </source>
        <translation>P~uffer: </translation>
    </message>
    <message>
        <source>~Prompt:</source>
        <translation>~Eingabeaufforderung:</translation>
    </message>
    <message>
        <source>~Keys On</source>
        <translation>~Tastenpuffer an</translation>
    </message>
    <message>
        <source>Protected ~mode Only</source>
        <translation>Nur geschützter ~Modus</translation>
    </message>
    <message>
        <source>Priority ~Disk I/O</source>
        <translation>Platten-E/A mit ~Vorrang</translation>
    </message>
    <message>
        <source>Enable U~ndelete</source>
        <translation>~Gelöschte wiederherstellbar</translation>
    </message>
</context>
<context>
    <name>TaskingPageForm</name>
    <message>
        <source>Multitasking settings</source>
        <translation>Multitasking-Einstellungen</translation>
    </message>
    <message>
        <source>~Max. wait: </source>
        <translation>~Max. Wartezeit: </translation>
    </message>
    <message>
        <source>~Timeslice:</source>
        <translation>~Zeitscheibe:</translation>
    </message>
    <message>
        <source>~Priority</source>
        <translation>Pr~iorität</translation>
    </message>
    <message>
        <source>D~ynamic</source>
        <translation>~Dynamisch</translation>
    </message>
    <message>
        <source>A~bsolute</source>
        <translation>Abso~lut</translation>
    </message>
    <message>
        <source>Thr~eads: </source>
        <translation>~Threads: </translation>
    </message>
</context>
<context>
    <name>UserPage</name>
    <message>
        <source>User Settings</source>
        <translation>Benutzereinstellungen</translation>
    </message>
    <message>
        <source>~CONFIG.SYS File:</source>
        <translation>~CONFIG.SYS-Datei:</translation>
    </message>
    <message>
        <source>~Edit</source>
        <translation>B~earbeiten</translation>
    </message>
    <message>
        <source>E~dit</source>
        <translation>Bearbe~iten</translation>
    </message>
    <message>
        <source>~Browse…</source>
        <translation>~Durchsuchen…</translation>
    </message>
    <message>
        <source>AUTOEXEC.BAT F~ile:</source>
        <translation>AUTOEXEC.BAT-Da~tei:</translation>
    </message>
    <message>
        <source>Bro~wse…</source>
        <translation>D~urchsuchen…</translation>
    </message>
    <message>
        <source>Re~fresh</source>
        <translation>A~ktualisieren</translation>
    </message>
    <message>
        <source>Save se~ttings</source>
        <translation>Einstellungen ~merken</translation>
    </message>
    <message>
        <source>Review cha~nges before saving</source>
        <translation>Änderungen ~vor dem Speichern prüfen</translation>
    </message>
</context>
</TS>
