/* Stands in for netsh.exe in the installer test's throw-away Wine prefix:
 * appends its command line (UTF-8) to C:\netsh-calls.log and succeeds, so
 * the test sees which firewall rules an elevated installer and uninstaller
 * ask for. */
#include <windows.h>
int main(void)
{
    const wchar_t* line = GetCommandLineW();
    int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, NULL, 0, NULL, NULL);
    char* text = HeapAlloc(GetProcessHeap(), 0, size + 2);
    WideCharToMultiByte(CP_UTF8, 0, line, -1, text, size, NULL, NULL);
    HANDLE log = CreateFileW(L"C:\\netsh-calls.log", FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_ALWAYS, 0, NULL);
    DWORD written;
    WriteFile(log, text, size - 1, &written, NULL);
    WriteFile(log, "\r\n", 2, &written, NULL);
    CloseHandle(log);
    return 0;
}
