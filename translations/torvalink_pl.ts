<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL" sourcelanguage="en_GB">
<context>
    <name>TorvaLink</name>
    <message>
        <source>The receiver database is off</source>
        <translation>Baza obiektów jest wyłączona</translation>
    </message>
    <message>
        <source> (no installation settings)</source>
        <translation> (brak ustawień instalacji)</translation>
    </message>
    <message>
        <source>Transmitters programmed but not yet recorded: %1</source>
        <translation>Piloty zaprogramowane, ale jeszcze nie zapisane w bazie: %1</translation>
    </message>
    <message>
        <source>receiver %1, transmitter %2, position %3, %4</source>
        <translation>obiekt %1, pilot %2, pozycja %3, %4</translation>
    </message>
    <message>
        <source>These programmed transmitters could not be recorded in the database:
%1

They will not be recorded once the program is closed. Close anyway?</source>
        <translation>Tych zaprogramowanych pilotów nie udało się zapisać w bazie danych:
%1

Po zamknięciu programu nie zostaną zapisane. Zamknąć mimo to?</translation>
    </message>
    <message>
        <source>Cannot create a new database:
%1</source>
        <translation>Nie można utworzyć nowej bazy danych:
%1</translation>
    </message>
    <message>
        <source>Cannot read the database file:
%1

The file stays as it is. The receiver database is off.</source>
        <translation>Nie można odczytać pliku bazy danych:
%1

Plik pozostaje bez zmian. Baza obiektów jest wyłączona.</translation>
    </message>
    <message>
        <source>The database cannot be read:
%1

Move the damaged file to
%2
and start a new database? The file is not deleted; a backup can be imported afterwards.

No: quit the program.</source>
        <translation>Nie można odczytać bazy danych:
%1

Przenieść uszkodzony plik do
%2
i rozpocząć nową bazę? Plik nie zostanie usunięty; później można zaimportować kopię zapasową.

Nie: zakończ program.</translation>
    </message>
    <message>
        <source>Cannot move the file %1.</source>
        <translation>Nie można przenieść pliku %1.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Zapisz na dysk</translation>
    </message>
    <message>
        <source>Delete transmitter?</source>
        <translation>Czy na pewno usunąć pilota z obiektu?</translation>
    </message>
    <message>
        <source>Not connected!</source>
        <comment>online_editor_tab</comment>
        <translation>Aktualna konfiguracja jest dostępna po połączeniu z obiektem!</translation>
    </message>
    <message>
        <source>Not connected!</source>
        <translation>Brak połączenia z obiektem!</translation>
    </message>
    <message>
        <source>Only %1 of %2 transmitters were downloaded: the configuration is incomplete. Save it anyway?</source>
        <translation>Pobrano %1 z %2 pilotów obiektu: konfiguracja jest niepełna. Zapisać ją mimo to?</translation>
    </message>
    <message>
        <source>Count:</source>
        <translation>Liczba pilotów:</translation>
    </message>
    <message>
        <source>Bistable</source>
        <translation>Bistabilny</translation>
    </message>
    <message>
        <source>Monostable</source>
        <translation>Monostabilny</translation>
    </message>
    <message>
        <source>ALAYH</source>
        <translation>TDJN</translation>
    </message>
    <message>
        <source>Receiver number:</source>
        <comment>receiver_number_prompt</comment>
        <translation>Podaj numer obiektu:</translation>
    </message>
    <message>
        <source>Receiver number:</source>
        <translation>Numer obiektu:</translation>
    </message>
    <message>
        <source>Online editor</source>
        <translation>Online edytor</translation>
    </message>
    <message>
        <source>Offline editor</source>
        <translation>Offline edytor</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Połączenie</translation>
    </message>
    <message>
        <source>Remote control</source>
        <translation>Zdalne sterowanie</translation>
    </message>
    <message>
        <source>Refresh the port list</source>
        <translation>Odśwież listę portów</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>Rozłącz i połącz ponownie</translation>
    </message>
    <message>
        <source>Velmora TorvaLink_BT - Receiver configuration</source>
        <translation>Velmora TorvaLink_BT - Zarządzanie obiektem</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Rozłącz</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Połącz</translation>
    </message>
    <message>
        <source>The port cannot be opened.</source>
        <translation>Nie można otworzyć portu.</translation>
    </message>
    <message>
        <source>The link to the receiver was cut; reconnecting in 20 s.</source>
        <translation>Połączenie z odbiornikiem zostało przerwane; ponowne połączenie za 20 s.</translation>
    </message>
    <message>
        <source>The receiver stopped answering; reconnecting in 20 s.</source>
        <translation>Brak odpowiedzi odbiornika; ponowne połączenie za 20 s.</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Od dnia:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Do dnia:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>The receiver number must have eight digits.</source>
        <translation>Numer obiektu musi mieć osiem cyfr.</translation>
    </message>
    <message>
        <source>The first day is after the last one.</source>
        <translation>Pierwszy dzień jest późniejszy niż ostatni.</translation>
    </message>
    <message>
        <source>Receiver info</source>
        <translation>Informacje - sterownik</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edytuj</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Wyślij</translation>
    </message>
    <message>
        <source>The receiver's settings have not been read yet. Wait for them and try again.</source>
        <translation>Ustawienia obiektu nie zostały jeszcze odczytane. Poczekaj na odczyt i spróbuj ponownie.</translation>
    </message>
    <message>
        <source>The receiver number needs 2, 3 and 3 digits.</source>
        <translation>Numer obiektu musi mieć 2, 3 i 3 cyfry.</translation>
    </message>
    <message>
        <source>The service code must be a number.</source>
        <translation>Pole "Pil. serwisowe:" musi zawierać liczbę.</translation>
    </message>
    <message>
        <source>You are trying to change receiver number. Automatic transmitters will be deleted. Continue?</source>
        <translation>Chcesz zminić numer obiektu! Piloty zdalne zostaną usunięte! Kontynuować?</translation>
    </message>
    <message>
        <source>The service code was not sent to the receiver.</source>
        <translation>Kod serwisowy nie został wysłany do obiektu.</translation>
    </message>
    <message>
        <source>
The fields show the settings the receiver last confirmed.</source>
        <translation>
Pola pokazują ustawienia ostatnio potwierdzone przez odbiornik.</translation>
    </message>
    <message>
        <source>The link was lost. The receiver did not confirm the settings.</source>
        <translation>Połączenie zostało przerwane. Odbiornik nie potwierdził ustawień.</translation>
    </message>
    <message>
        <source>The receiver did not confirm the settings.</source>
        <translation>Odbiornik nie potwierdził ustawień.</translation>
    </message>
    <message>
        <source>Downloading data...</source>
        <translation>Pobieranie danych. Proszę czekać...</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Pokaż historie z dnia:</translation>
    </message>
    <message>
        <source>Export day to CSV…</source>
        <translation>Eksportuj dzień do CSV…</translation>
    </message>
    <message>
        <source>Export date range to CSV…</source>
        <translation>Eksportuj okres do CSV…</translation>
    </message>
    <message>
        <source>The history could not be read in full: </source>
        <translation>Nie odczytano całej historii: </translation>
    </message>
    <message>
        <source>The event was not saved in the history: </source>
        <translation>Zdarzenie nie zostało zapisane w historii: </translation>
    </message>
    <message>
        <source>Today's history file was damaged and has been moved to:
%1
(%2)
New events go to a fresh file.</source>
        <translation>Plik historii z dzisiaj był uszkodzony i został przeniesiony do:
%1
(%2)
Nowe zdarzenia trafiają do nowego pliku.</translation>
    </message>
    <message>
        <source>Export history</source>
        <translation>Eksport historii</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it?</source>
        <translation>Plik %1 już istnieje. Zastąpić go?</translation>
    </message>
    <message>
        <source>There are no events to export.</source>
        <translation>Brak zdarzeń do eksportu.</translation>
    </message>
    <message>
        <source>History saved:
</source>
        <translation>Zapisano historię:
</translation>
    </message>
    <message>
        <source>Events: %1, days: %2.
File: %3</source>
        <translation>Zdarzenia: %1, dni: %2.
Plik: %3</translation>
    </message>
    <message>
        <source>

Could not be read in full:</source>
        <translation>

Nie udało się w pełni odczytać:</translation>
    </message>
    <message>
        <source>Copy 'online'</source>
        <translation>Kopiuj z Online</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Wczytaj z dysku</translation>
    </message>
    <message>
        <source>Add transmitter</source>
        <translation>Dadaj pilota</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Nowy</translation>
    </message>
    <message>
        <source>Compare to online</source>
        <translation>Porównaj z online</translation>
    </message>
    <message>
        <source>Current configuration will be deleted. Continue?</source>
        <translation>Uwaga! Aktualna kofiguracja offline zostanie usunięta! Kontynuować?</translation>
    </message>
    <message>
        <source>Current configuration will be deleted. Continue?</source>
        <comment>offline_editor_tab</comment>
        <translation>Uwaga! Aktualna kofiguracja offline zostanie zastąpiona! Kontynuować?</translation>
    </message>
    <message>
        <source>Unsaved changes of the offline configuration will be lost. Continue?</source>
        <translation>Uwaga! Niezapisane zmiany konfiguracji offline zostaną utracone! Kontynuować?</translation>
    </message>
    <message>
        <source>Cannot open the file:
</source>
        <translation>Nie można wczytać pliku:
</translation>
    </message>
    <message>
        <source>Not connected to receiver</source>
        <translation>Brak połączenia z obiektem!</translation>
    </message>
    <message>
        <source>Connection problem, please reconnect.</source>
        <translation>Błąd połączenia z obiektem, połącz sie ponownie.</translation>
    </message>
    <message>
        <source>Connection problem, please reconnect</source>
        <translation>Błąd połączenia z obiektem, poołcz sie ponownie.</translation>
    </message>
    <message>
        <source>Type receiver number.</source>
        <translation>Uzupełnij numer obiektu!</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>Leave current settings</source>
        <translation>Pomiń zmianę ustawień</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Kontynuuj</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Zatrzymaj</translation>
    </message>
    <message>
        <source>Stops the transfer after the current command.</source>
        <translation>Zatrzymuje programowanie po bieżącym poleceniu.</translation>
    </message>
    <message>
        <source>Current settings</source>
        <translation>Aktualne ustawienia</translation>
    </message>
    <message>
        <source>New settings</source>
        <translation>Nowe ustawienia</translation>
    </message>
    <message>
        <source>Complited</source>
        <translation>Zakończono programowanie.</translation>
    </message>
    <message>
        <source>The transfer was stopped on request.</source>
        <translation>Programowanie zatrzymane na życzenie.</translation>
    </message>
    <message>
        <source>The offline configuration is unchanged and can be sent again.</source>
        <translation>Konfiguracja offline nie zmieniła się; można ją wysłać ponownie.</translation>
    </message>
    <message>
        <source>Settings: </source>
        <translation>Ustawienia: </translation>
    </message>
    <message>
        <source>Service code: </source>
        <translation>Kod serwisowy: </translation>
    </message>
    <message>
        <source> (stopped on request)</source>
        <translation> (zatrzymano na życzenie)</translation>
    </message>
    <message>
        <source> (the transfer stopped earlier)</source>
        <translation> (przerwano wcześniej)</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Zapisz...</translation>
    </message>
    <message>
        <source>Save the result</source>
        <translation>Zapisz wynik</translation>
    </message>
    <message>
        <source>Saved:
%1</source>
        <translation>Zapisano plik:
%1</translation>
    </message>
    <message>
        <source>Programmer simulator</source>
        <translation>Symulator programatora</translation>
    </message>
    <message>
        <source>Programmer plugged into USB</source>
        <translation>Programator podłączony do USB</translation>
    </message>
    <message>
        <source>Transmitter</source>
        <translation>Pilot</translation>
    </message>
    <message>
        <source>not in the programmer</source>
        <translation>poza programatorem</translation>
    </message>
    <message>
        <source>in the programmer, ready</source>
        <translation>w programatorze, gotowy</translation>
    </message>
    <message>
        <source>in the programmer, not ready</source>
        <translation>w programatorze, niegotowy</translation>
    </message>
    <message>
        <source>Transmitter buttons:</source>
        <translation>Przyciski pilota:</translation>
    </message>
    <message>
        <source>Four-button transmitter</source>
        <translation>Pilot czteroprzyciskowy</translation>
    </message>
    <message>
        <source>Two-button transmitter</source>
        <translation>Pilot dwuprzyciskowy</translation>
    </message>
    <message>
        <source>Presses in a row:</source>
        <translation>Naciśnięć po kolei:</translation>
    </message>
    <message>
        <source>Mode: %1 (%2)</source>
        <translation>Tryb: %1 (%2)</translation>
    </message>
    <message>
        <source>Programmer unplugged</source>
        <translation>Programator odłączony</translation>
    </message>
    <message>
        <source>Kind: %1
Serial number: %2
Counter: %3
Entries:%4</source>
        <translation>Rodzaj: %1
Numer seryjny: %2
Licznik: %3
Wejścia:%4</translation>
    </message>
    <message>
        <source>Configuration frame: none yet</source>
        <translation>Ramka konfiguracji: jeszcze żadnej</translation>
    </message>
    <message>
        <source>Configuration frame: %1
(no configuration key matches it)</source>
        <translation>Ramka konfiguracji: %1
(żaden klucz konfiguracji do niej nie pasuje)</translation>
    </message>
    <message>
        <source>relay 1: entry %1, relay 2: entry %2</source>
        <translation>kanał 1: wjazd %1, kanał 2: wjazd %2</translation>
    </message>
    <message>
        <source>new receiver number %1</source>
        <translation>nowy numer obiektu %1</translation>
    </message>
    <message>
        <source>relay 1 mode: %1, relay 2 mode: %2</source>
        <translation>tryb kanału 1: %1, tryb kanału 2: %2</translation>
    </message>
    <message>
        <source>Last configuration frame (%1), step %2/3:
%3</source>
        <translation>Ostatnia ramka konfiguracji (%1), krok %2/3:
%3</translation>
    </message>
    <message>
        <source>Button %1: code sent to the PC</source>
        <translation>Przycisk %1: kod wysłany do komputera</translation>
    </message>
    <message>
        <source>Button %1: the programmer is not listening</source>
        <translation>Przycisk %1: programator nie nasłuchuje</translation>
    </message>
    <message>
        <source>Please connect TorvaLink programmer to PC</source>
        <translation>Nie wykryto programatora TorvaLink!</translation>
    </message>
    <message>
        <source>Add transmitter - receiver </source>
        <translation>Dodaj pilota - obiekt nr </translation>
    </message>
    <message>
        <source>Transmitter type:</source>
        <translation>Typ pilota:</translation>
    </message>
    <message>
        <source>Serial number:</source>
        <translation>Numer seryjny:</translation>
    </message>
    <message>
        <source>Keycode:</source>
        <translation>Kod klawisza:</translation>
    </message>
    <message>
        <source>Counter:</source>
        <translation>Licznik:</translation>
    </message>
    <message>
        <source>Transmitter number:</source>
        <translation>Pozycja w obiekcie:</translation>
    </message>
    <message>
        <source>Relay:</source>
        <translation>Kanał:</translation>
    </message>
    <message>
        <source>Info:</source>
        <translation>Opis:</translation>
    </message>
    <message>
        <source>Listen</source>
        <translation>Nasłuchuj</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Dodaj</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>Several buttons of the transmitter were held at once (keycode %1).
Press one button: the one that is to drive the relay.</source>
        <translation>Przytrzymano kilka przycisków pilota naraz (kod klawisza %1).
Naciśnij jeden przycisk: ten, który ma sterować kanałem.</translation>
    </message>
    <message>
        <source>Local transmitter</source>
        <translation>lokalny</translation>
    </message>
    <message>
        <source>Automatic transmitter general</source>
        <translation>zdalny - poz. pierwsza wolna</translation>
    </message>
    <message>
        <source>Automatic transmitter</source>
        <translation>zdalny</translation>
    </message>
    <message>
        <source>not concern</source>
        <translation>nie dotyczy</translation>
    </message>
    <message>
        <source>It is not certain that the transmitter belongs to this receiver.</source>
        <translation>Nie wiadomo, czy pilot należy do tego odbiornika.</translation>
    </message>
    <message>
        <source>The code also fits 1 other receiver: %1</source>
        <translation>Kod pasuje też do 1 innego odbiornika: %1</translation>
    </message>
    <message>
        <source>The code also fits %1 other receivers: %2</source>
        <translation>Kod pasuje też do %1 innych odbiorników: %2</translation>
    </message>
    <message>
        <source>Full memmory</source>
        <translation>Brak miejsca w pamięci pilotów</translation>
    </message>
    <message>
        <source>Type transmitter number!</source>
        <translation>Podaj pozycje pilota!</translation>
    </message>
    <message>
        <source>Transmitter already exists</source>
        <translation>Pilot jest już na liście!</translation>
    </message>
    <message>
        <source>Change the settings of the receiver remotly</source>
        <translation>Zdalna zmiana ustawień obiektu</translation>
    </message>
    <message>
        <source>TorvaLink_BT receiver configuration require</source>
        <translation>Konfiguracja odbiornika TorvaLink_BT wymaga</translation>
    </message>
    <message>
        <source>Bluetooth communication module connected to a PC,</source>
        <translation>modułu komunikacji Bluetooth podłączonego do komputera,</translation>
    </message>
    <message>
        <source>and knowledge of the safety pin.</source>
        <translation>oraz znajomości PIN-u bezpieczeństwa.</translation>
    </message>
    <message>
        <source>TorvaLink_USB receiver configuration require</source>
        <translation>Konfiguracja odbiornika TorvaLink_USB wymaga</translation>
    </message>
    <message>
        <source>USB wire connected to a PC.</source>
        <translation>przewodu USB podłączonego do komputera.</translation>
    </message>
    <message>
        <source>TorvaLink_BT configuration</source>
        <translation>Konfiguracja TorvaLink_BT</translation>
    </message>
    <message>
        <source>TorvaLink_USB configuration</source>
        <translation>Konfiguracja TorvaLink_USB</translation>
    </message>
    <message>
        <source>TorvaLink_USB configuration (with internal event log)</source>
        <translation>Konfiguracja TorvaLink_USB (z wewnętrznym rejestrem zdarzeń)</translation>
    </message>
    <message>
        <source>No configuration keys: installation.xml was not read. Nothing was sent.</source>
        <translation>Brak kluczy konfiguracji: plik installation.xml nie został wczytany. Nic nie zostało wysłane.</translation>
    </message>
    <message>
        <source>Not confirmed: %1</source>
        <translation>Niepotwierdzone: %1</translation>
    </message>
    <message>
        <source>The programmer did not confirm sending step %1.
The settings may not have reached the receiver: check that the programmer is plugged in and send again.</source>
        <translation>Programator nie potwierdził wysłania kroku %1.
Ustawienia mogły nie dotrzeć do obiektu: sprawdź, czy programator jest podłączony, i wyślij ponownie.</translation>
    </message>
    <message>
        <source>The receiver database is not loaded: the default PIN was not saved.</source>
        <translation>Baza obiektów nie jest wczytana: domyślny PIN nie został zapisany.</translation>
    </message>
    <message>
        <source>The default PIN was not saved:
%1</source>
        <translation>Domyślny PIN nie został zapisany:
%1</translation>
    </message>
    <message>
        <source>The default PIN has been saved.</source>
        <translation>Domyślny PIN został zapisany.</translation>
    </message>
    <message>
        <source>The program was not found:
%1

The TorvaLink_USB configuration programs are installed in the TorvaLink program folder.</source>
        <translation>Nie znaleziono programu:
%1

Programy konfiguracji odbiorników TorvaLink_USB instaluje się w folderze programu TorvaLink.</translation>
    </message>
    <message>
        <source>The program cannot be started:
%1</source>
        <translation>Nie można uruchomić programu:
%1</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Eksportuj</translation>
    </message>
    <message>
        <source>The backup was saved to the file
%1</source>
        <translation>Kopia zapasowa została zapisana w pliku
%1</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importuj</translation>
    </message>
    <message>
        <source>%1

The receiver database was not changed.</source>
        <translation>%1

Baza obiektów nie została zmieniona.</translation>
    </message>
    <message>
        <source>Cannot keep a copy of the current database as %1.</source>
        <translation>Nie można zachować kopii obecnej bazy jako %1.</translation>
    </message>
    <message>
        <source>The backup was imported from the file
%1</source>
        <translation>Zaimportowano kopię zapasową z pliku
%1</translation>
    </message>
    <message>
        <source>

The previous database was kept as
%1</source>
        <translation>

Poprzednia baza została zachowana jako
%1</translation>
    </message>
    <message>
        <source> Search</source>
        <translation> Znajdź</translation>
    </message>
    <message>
        <source>Export to CSV…</source>
        <translation>Eksportuj do CSV…</translation>
    </message>
    <message>
        <source>Print / PDF…</source>
        <translation>Drukuj / PDF…</translation>
    </message>
    <message>
        <source>The note of transmitter %1 was changed but not saved. Save it?</source>
        <translation>Uwaga do pilota %1 została zmieniona, ale nie jest zapisana. Zapisać ją?</translation>
    </message>
    <message>
        <source>The note was not saved:
%1</source>
        <translation>Nie zapisano uwagi:
%1</translation>
    </message>
    <message>
        <source>Export to CSV</source>
        <translation>Eksport do CSV</translation>
    </message>
    <message>
        <source>The list was saved to the file
%1</source>
        <translation>Lista została zapisana w pliku
%1</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drukuj</translation>
    </message>
    <message>
        <source>Printed %1</source>
        <translation>Wydrukowano %1</translation>
    </message>
    <message>
        <source>The list could not be printed.</source>
        <translation>Nie udało się wydrukować listy.</translation>
    </message>
    <message>
        <source>Receiver %1 was deleted by another program. The description being edited cannot be saved:
%2</source>
        <translation>Odbiornik %1 został usunięty przez inny program. Edytowany opis nie może być zapisany:
%2</translation>
    </message>
    <message>
        <source>Another program changed the description of receiver %1 to:
%2

Replace the description being edited with it?</source>
        <translation>Inny program zmienił opis odbiornika %1 na:
%2

Zastąpić nim opis, który edytujesz?</translation>
    </message>
    <message>
        <source>The description of receiver %1 was changed but not saved. Save it?</source>
        <translation>Opis odbiornika %1 został zmieniony, ale nie jest zapisany. Zapisać go?</translation>
    </message>
    <message>
        <source>The change was not saved:
%1</source>
        <translation>Nie zapisano zmiany:
%1</translation>
    </message>
    <message>
        <source>The new password cannot be empty: it is the key that protects the database.</source>
        <translation>Nowe hasło nie może być puste: hasło jest kluczem, którym zabezpieczona jest baza.</translation>
    </message>
    <message>
        <source>The password was not changed:
%1</source>
        <translation>Hasło nie zostało zmienione:
%1</translation>
    </message>
    <message>
        <source>not certain</source>
        <translation>niepewne</translation>
    </message>
    <message>
        <source>It is not certain which receiver the transmitter belongs to. The code fits: %1</source>
        <translation>Nie wiadomo, do którego odbiornika należy pilot. Kod pasuje do: %1</translation>
    </message>
    <message>
        <source>programming</source>
        <translation>programowanie</translation>
    </message>
    <message>
        <source>listening</source>
        <translation>nasłuch</translation>
    </message>
    <message>
        <source>receiver list</source>
        <translation>lista obiektów</translation>
    </message>
    <message>
        <source>local</source>
        <translation>lokalny</translation>
    </message>
    <message>
        <source>remote, first free</source>
        <translation>zdalny - pierwsza wolna</translation>
    </message>
    <message>
        <source>manager</source>
        <translation>manager</translation>
    </message>
    <message>
        <source>remote with position</source>
        <translation>zdalny z pozycją</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>Poz.</translation>
    </message>
    <message>
        <source>Serial No.</source>
        <translation>Nr seryjny</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Licznik</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Opis</translation>
    </message>
    <message>
        <source>Blocked</source>
        <translation>Blokowany</translation>
    </message>
    <message>
        <source>Auto.</source>
        <translation>Zdalny</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>No.</source>
        <comment>offline column</comment>
        <translation>LP</translation>
    </message>
    <message>
        <source>Serial No.</source>
        <comment>offline column</comment>
        <translation>Nr. seryjny</translation>
    </message>
    <message>
        <source>Info</source>
        <comment>offline column</comment>
        <translation>Opis</translation>
    </message>
    <message>
        <source>Blocked</source>
        <comment>offline column</comment>
        <translation>Blokowany</translation>
    </message>
    <message>
        <source>Auto.</source>
        <comment>offline column</comment>
        <translation>Zdalny</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>offline column</comment>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Index</source>
        <comment>summary column</comment>
        <translation>Lp</translation>
    </message>
    <message>
        <source>Leave</source>
        <comment>summary column</comment>
        <translation>Nie zmieniaj</translation>
    </message>
    <message>
        <source>Blocked</source>
        <comment>summary column</comment>
        <translation>Blokowany</translation>
    </message>
    <message>
        <source>Serial No.</source>
        <comment>summary column</comment>
        <translation>Nr seryjny</translation>
    </message>
    <message>
        <source>Info</source>
        <comment>summary column</comment>
        <translation>Opis</translation>
    </message>
    <message>
        <source>Old info</source>
        <comment>summary column</comment>
        <translation>Stary opis</translation>
    </message>
    <message>
        <source>New info</source>
        <comment>summary column</comment>
        <translation>Nowy opis</translation>
    </message>
    <message>
        <source>New Serial No.</source>
        <comment>summary column</comment>
        <translation>Nowy nr seryjny</translation>
    </message>
    <message>
        <source>Receiver number:</source>
        <comment>settings form</comment>
        <translation>Numer oobiektu:</translation>
    </message>
    <message>
        <source>Relay 1:</source>
        <comment>settings form</comment>
        <translation>Kanał 1:</translation>
    </message>
    <message>
        <source>Relay 2:</source>
        <comment>settings form</comment>
        <translation>Kanał 2:</translation>
    </message>
    <message>
        <source>Relay 1 is entry no.</source>
        <comment>settings form</comment>
        <translation>Kanał 1 to wjazd:</translation>
    </message>
    <message>
        <source>Relay 2 is entry no.</source>
        <comment>settings form</comment>
        <translation>Kanał 2 to wjazd:</translation>
    </message>
    <message>
        <source>Service code:</source>
        <comment>settings form</comment>
        <translation>Pil. serwisowe:</translation>
    </message>
    <message>
        <source>New transmitter [</source>
        <translation>Nowe piloty [</translation>
    </message>
    <message>
        <source>Replaced transmitters [</source>
        <translation>Piloty które zostaną zastąpione [</translation>
    </message>
    <message>
        <source>Modified transmitters [</source>
        <translation>Piloty które zostaną zmodyfikowane [</translation>
    </message>
    <message>
        <source>Deleted transmitters [</source>
        <translation>Piloty które zostaną usunięte [</translation>
    </message>
    <message>
        <source>The link to the receiver was lost. The transfer stopped.</source>
        <translation>Utracono połączenie z obiektem. Programowanie przerwane.</translation>
    </message>
    <message>
        <source>The receiver did not confirm a command. The transfer stopped.</source>
        <translation>Obiekt nie potwierdził polecenia. Programowanie przerwane.</translation>
    </message>
    <message>
        <source>Deleted</source>
        <comment>transfer result</comment>
        <translation>Usunięty</translation>
    </message>
    <message>
        <source>Written</source>
        <comment>transfer result</comment>
        <translation>Zapisany</translation>
    </message>
    <message>
        <source>Settings written</source>
        <comment>transfer result</comment>
        <translation>Ustawienia zapisane</translation>
    </message>
    <message>
        <source>Service code sent</source>
        <comment>transfer result</comment>
        <translation>Kod serwisowy wysłany</translation>
    </message>
    <message>
        <source>Skipped (Leave)</source>
        <comment>transfer result</comment>
        <translation>Pominięty (Nie zmieniaj)</translation>
    </message>
    <message>
        <source>Not confirmed</source>
        <comment>transfer result</comment>
        <translation>Brak potwierdzenia</translation>
    </message>
    <message>
        <source>Link lost</source>
        <comment>transfer result</comment>
        <translation>Utracono połączenie</translation>
    </message>
    <message>
        <source>Not sent</source>
        <comment>transfer result</comment>
        <translation>Nie wysłany</translation>
    </message>
</context>
<context>
    <name>CoreMessage</name>
    <message>
        <source>cannot open: it is a folder</source>
        <translation>nie można otworzyć: to jest folder</translation>
    </message>
    <message>
        <source>cannot open</source>
        <translation>nie można otworzyć</translation>
    </message>
    <message>
        <source>cannot read the whole file</source>
        <translation>nie można odczytać całego pliku</translation>
    </message>
    <message>
        <source>cannot read the element to change</source>
        <translation>nie można odczytać elementu do zmiany</translation>
    </message>
    <message>
        <source>cannot read</source>
        <translation>nie można odczytać</translation>
    </message>
    <message>
        <source>cannot create its folder</source>
        <translation>nie można utworzyć jego folderu</translation>
    </message>
    <message>
        <source>cannot create a temporary file in its folder</source>
        <translation>nie można utworzyć pliku tymczasowego w jego folderze</translation>
    </message>
    <message>
        <source>cannot write (is the disk full?)</source>
        <translation>nie można zapisać (czy dysk nie jest pełny?)</translation>
    </message>
    <message>
        <source>cannot replace the file</source>
        <translation>nie można zastąpić pliku</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>nie jest zwykłym plikiem</translation>
    </message>
    <message>
        <source>is too large</source>
        <translation>jest za duży</translation>
    </message>
    <message>
        <source>changed by another program</source>
        <translation>zmieniony przez inny program</translation>
    </message>
    <message>
        <source>cannot find the program's folder</source>
        <translation>nie można ustalić folderu programu</translation>
    </message>
    <message>
        <source>cannot write</source>
        <translation>nie można zapisać</translation>
    </message>
    <message>
        <source>cannot flush to disk</source>
        <translation>nie można zapisać na dysk</translation>
    </message>
    <message>
        <source>cannot close</source>
        <translation>nie można zamknąć</translation>
    </message>
    <message>
        <source>cannot lock</source>
        <translation>nie można zablokować</translation>
    </message>
    <message>
        <source>cannot create the folder</source>
        <translation>nie można utworzyć folderu</translation>
    </message>
    <message>
        <source>cannot move the unreadable file aside</source>
        <translation>nie można odsunąć nieczytelnego pliku</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>to nie jest zwykły plik</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>nie ma takiego pliku</translation>
    </message>
    <message>
        <source>the file is too large (more than </source>
        <translation>plik jest za duży (ponad </translation>
    </message>
    <message>
        <source>too large for a day of history</source>
        <translation>za duży jak na jeden dzień historii</translation>
    </message>
    <message>
        <source>the file is being changed by another program; try again later</source>
        <translation>plik jest właśnie zmieniany przez inny program; spróbuj ponownie później</translation>
    </message>
    <message>
        <source>system error </source>
        <translation>błąd systemu </translation>
    </message>
    <message>
        <source> bit/s is not supported on this system</source>
        <translation> bit/s nie jest obsługiwane w tym systemie</translation>
    </message>
    <message>
        <source>is not a serial device</source>
        <translation>nie jest portem szeregowym</translation>
    </message>
    <message>
        <source>is in use by another program</source>
        <translation>jest używany przez inny program</translation>
    </message>
    <message>
        <source>cannot be opened exclusively</source>
        <translation>nie można otworzyć go na wyłączność</translation>
    </message>
    <message>
        <source>cannot read the line settings</source>
        <translation>nie można odczytać ustawień łącza</translation>
    </message>
    <message>
        <source>cannot set the line settings</source>
        <translation>nie można ustawić parametrów łącza</translation>
    </message>
    <message>
        <source>another port is open in this program</source>
        <translation>w programie jest już otwarty inny port</translation>
    </message>
    <message>
        <source>cannot start the reader thread</source>
        <translation>nie można uruchomić wątku odczytu</translation>
    </message>
    <message>
        <source>is not a whole number</source>
        <translation>nie jest liczbą całkowitą</translation>
    </message>
    <message>
        <source>is not an integer</source>
        <translation>nie jest liczbą całkowitą</translation>
    </message>
    <message>
        <source>attribute obiekt is missing</source>
        <translation>brak atrybutu obiekt</translation>
    </message>
    <message>
        <source>attribute </source>
        <translation>atrybut </translation>
    </message>
    <message>
        <source>is not an eight-digit receiver number</source>
        <translation>nie jest ośmiocyfrowym numerem obiektu</translation>
    </message>
    <message>
        <source>not a well-formed XML document</source>
        <translation>to nie jest poprawny dokument XML</translation>
    </message>
    <message>
        <source>not a well-formed XML file</source>
        <translation>to nie jest poprawny plik XML</translation>
    </message>
    <message>
        <source>more than one root element or text outside the root</source>
        <translation>więcej niż jeden element główny lub tekst poza elementem głównym</translation>
    </message>
    <message>
        <source>its XML structure cannot be followed</source>
        <translation>nie można odczytać jego struktury XML</translation>
    </message>
    <message>
        <source>no root element</source>
        <translation>brak elementu głównego</translation>
    </message>
    <message>
        <source>the root element is &lt;</source>
        <translation>elementem głównym jest &lt;</translation>
    </message>
    <message>
        <source>the root element &lt;installation&gt; is missing</source>
        <translation>brak elementu głównego &lt;installation&gt;</translation>
    </message>
    <message>
        <source>the settings element &lt;set&gt; is missing</source>
        <translation>brak elementu ustawień &lt;set&gt;</translation>
    </message>
    <message>
        <source>the password entry &lt;p&gt; is empty or damaged</source>
        <translation>wpis hasła &lt;p&gt; jest pusty lub uszkodzony</translation>
    </message>
    <message>
        <source>, line </source>
        <translation>, wiersz </translation>
    </message>
    <message>
        <source> at byte </source>
        <translation> w bajcie </translation>
    </message>
    <message>
        <source>at character </source>
        <translation>przy znaku </translation>
    </message>
    <message>
        <source>Error parsing document declaration/processing instruction</source>
        <translation>błąd w deklaracji dokumentu lub instrukcji przetwarzania</translation>
    </message>
    <message>
        <source>Error parsing comment</source>
        <translation>błąd w komentarzu</translation>
    </message>
    <message>
        <source>Error parsing CDATA section</source>
        <translation>błąd w sekcji CDATA</translation>
    </message>
    <message>
        <source>Error parsing document type declaration</source>
        <translation>błąd w deklaracji typu dokumentu</translation>
    </message>
    <message>
        <source>Error parsing start element tag</source>
        <translation>błąd w znaczniku otwierającym</translation>
    </message>
    <message>
        <source>Error parsing element attribute</source>
        <translation>błąd w atrybucie elementu</translation>
    </message>
    <message>
        <source>Error parsing end element tag</source>
        <translation>błąd w znaczniku zamykającym</translation>
    </message>
    <message>
        <source>Start-end tags mismatch</source>
        <translation>znaczniki otwierający i zamykający nie pasują do siebie</translation>
    </message>
    <message>
        <source>No document element found</source>
        <translation>nie znaleziono elementu głównego</translation>
    </message>
    <message>
        <source>Could not determine tag type</source>
        <translation>nie można ustalić rodzaju znacznika</translation>
    </message>
    <message>
        <source>not a usable receiver database</source>
        <translation>to nie jest użyteczna baza obiektów</translation>
    </message>
    <message>
        <source>its values cannot be read (made by another installation, or damaged)</source>
        <translation>nie można odczytać jej wartości (pochodzi z innej instalacji lub jest uszkodzona)</translation>
    </message>
    <message>
        <source>cannot be read (made by another installation, or damaged)</source>
        <translation>jest nieczytelny (pochodzi z innej instalacji lub jest uszkodzony)</translation>
    </message>
    <message>
        <source>receiver #</source>
        <translation>odbiornik nr </translation>
    </message>
    <message>
        <source>no database file is chosen</source>
        <translation>nie wybrano pliku bazy danych</translation>
    </message>
    <message>
        <source>no database is loaded</source>
        <translation>baza danych nie jest wczytana</translation>
    </message>
    <message>
        <source>the receiver is not in the database (it may have been changed meanwhile)</source>
        <translation>odbiornika nie ma w bazie (mogła zostać w międzyczasie zmieniona)</translation>
    </message>
    <message>
        <source>there is no receiver with this number</source>
        <translation>nie ma odbiornika o tym numerze</translation>
    </message>
    <message>
        <source>a receiver with this number exists already</source>
        <translation>odbiornik o tym numerze już istnieje</translation>
    </message>
    <message>
        <source>a receiver number has exactly eight digits</source>
        <translation>numer odbiornika ma dokładnie osiem cyfr</translation>
    </message>
    <message>
        <source>the deleted receiver is back, with its transmitter history</source>
        <translation>usunięty odbiornik wrócił razem z historią pilotów</translation>
    </message>
    <message>
        <source>no transmitter with serial </source>
        <translation>brak pilota o numerze seryjnym </translation>
    </message>
    <message>
        <source> under this receiver</source>
        <translation> w tym odbiorniku</translation>
    </message>
    <message>
        <source>the password cannot be empty</source>
        <translation>hasło nie może być puste</translation>
    </message>
    <message>
        <source>the password holds characters that cannot be stored</source>
        <translation>hasło zawiera znaki, których nie można zapisać</translation>
    </message>
    <message>
        <source>the new password cannot be empty</source>
        <translation>nowe hasło nie może być puste</translation>
    </message>
    <message>
        <source>the new passwords differ</source>
        <translation>nowe hasła się różnią</translation>
    </message>
    <message>
        <source>the old password is wrong</source>
        <translation>stare hasło jest błędne</translation>
    </message>
    <message>
        <source>nothing was changed</source>
        <translation>nic nie zostało zmienione</translation>
    </message>
    <message>
        <source>nothing was saved</source>
        <translation>nic nie zostało zapisane</translation>
    </message>
    <message>
        <source>nothing was imported</source>
        <translation>nic nie zostało zaimportowane</translation>
    </message>
    <message>
        <source> is not a whole number</source>
        <translation> nie jest liczbą całkowitą</translation>
    </message>
    <message>
        <source> is not within </source>
        <translation> nie mieści się w zakresie </translation>
    </message>
    <message>
        <source> is too long for the receiver, characters at most: </source>
        <translation> jest za długi dla odbiornika, najwyżej znaków: </translation>
    </message>
    <message>
        <source>too many transmitters for a receiver's table, at most: </source>
        <translation>za dużo pilotów dla tabeli odbiornika, najwyżej: </translation>
    </message>
    <message>
        <source>a service code has one to eight digits, at most </source>
        <translation>kod serwisowy ma od jednej do ośmiu cyfr, najwyżej </translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>brak uprawnień</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>nie ma takiego pliku ani folderu</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>brak miejsca na dysku</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>system plików tylko do odczytu</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>to jest folder</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>to nie jest folder</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>zbyt wiele poziomów dowiązań symbolicznych</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>przekroczony przydział dysku</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>błąd wejścia/wyjścia</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>urządzenie lub zasób jest zajęty</translation>
    </message>
    <message>
        <source>No such device or address</source>
        <translation>nie ma takiego urządzenia ani adresu</translation>
    </message>
    <message>
        <source>No such device</source>
        <translation>nie ma takiego urządzenia</translation>
    </message>
    <message>
        <source>Inappropriate ioctl for device</source>
        <translation>niewłaściwa operacja dla tego urządzenia</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>zasób chwilowo niedostępny</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>operacja niedozwolona</translation>
    </message>
</context>
</TS>
