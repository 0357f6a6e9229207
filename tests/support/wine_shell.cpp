// The host's commands and file names for tests that run under Wine: poppler's tools read the
// printed files, the CUPS tools say what is queued.

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support/printed_pdf.h"

namespace test_support {

namespace {

std::string TempFile() {
    char folder[MAX_PATH] = "";
    char name[MAX_PATH] = "";
    GetTempPathA(sizeof folder, folder);
    GetTempFileNameA(folder, "hmc", 0, name);
    return name;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string HostPath(const std::string& path) {
    using ToHost = char*(CDECL*)(const WCHAR*);
    static const auto toHost = reinterpret_cast<ToHost>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!toHost) return path;
    const int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), n);
    char* host = toHost(wide.c_str());
    if (!host) return path;
    std::string out(host);
    HeapFree(GetProcessHeap(), 0, host);
    return out;
}

// The command in a script of its own, its output into a file that appears whole once the
// command is done: Wine starts host programs, but neither hands them a pipe of ours nor lets
// us wait for their end.
std::string CommandOutput(const std::string& command) {
    const std::string script = TempFile();
    const std::string output = TempFile();
    DeleteFileA(output.c_str());
    const std::string partial = HostPath(output) + ".part";
    {
        std::ofstream out(script, std::ios::binary);
        out << "{\n"
            << command << "\n} > " << ShellQuoted(partial) << "\nmv " << ShellQuoted(partial) << " "
            << ShellQuoted(HostPath(output)) << "\n";
    }
    std::string line = "/bin/sh " + HostPath(script);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        const ULONGLONG deadline = GetTickCount64() + 120000;
        while (GetFileAttributesA(output.c_str()) == INVALID_FILE_ATTRIBUTES &&
               GetTickCount64() < deadline)
            Sleep(5);
    }
    std::string text = Read(output);
    DeleteFileA(script.c_str());
    DeleteFileA(output.c_str());
    return text;
}

std::string PrintedPdfPath(const std::string& path) {
    std::string start(2, '\0');
    {
        std::ifstream in(path, std::ios::binary);
        if (!in.read(start.data(), 2) || start != "%!") return path;
    }
    const std::string pdf = path + "-as.pdf";
    CommandOutput("ps2pdf " + ShellQuoted(HostPath(path)) + " " + ShellQuoted(HostPath(pdf)) +
                  " 2>/dev/null");
    return pdf;
}

}  // namespace test_support
