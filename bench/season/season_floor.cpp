// The floor for a season: read the files of every night (each folder under archive/ and the
// session folder itself) whole, and split each score file into lines of seven integers as
// vesk-floor does. Whatever the season does beyond this is its own work: deciding which
// copy is a night's newest form, settling the hanchans, adding the nights up.
#include <charconv>
#include <cstdio>
#include <dirent.h>
#include <string>

namespace {

bool readFile(const std::string& path, std::string& data)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    data.clear();
    char buf[1 << 16];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        data.append(buf, n);
    std::fclose(f);
    return true;
}

struct Sum {
    long long bytes = 0, lines = 0, total = 0;
};

void readNight(const std::string& folder, Sum& sum)
{
    std::string data;
    for (const char* name : {"/veskini.qrl", "/veskrule.ini", "/vesknight.ini"}) {
        if (readFile(folder + name, data))
            sum.bytes += (long long)data.size();
    }
    if (!readFile(folder + "/veskten.qrl", data))
        return;
    const char* p = data.data();
    const char* end = p + data.size();
    while (p < end) {
        for (int f = 0; f < 7 && p < end; ++f) {
            long v = 0;
            auto r = std::from_chars(p, end, v);
            sum.total += v;
            p = r.ptr;
            if (p < end && *p == ',')
                ++p;
        }
        while (p < end && (*p == '\r' || *p == '\n'))
            ++p;
        ++sum.lines;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string folder = argv[1];
    Sum sum;
    readNight(folder, sum);
    const std::string archive = folder + "/archive";
    if (DIR* dir = ::opendir(archive.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] != '.')
                readNight(archive + '/' + entry->d_name, sum);
        }
        ::closedir(dir);
    }
    std::printf("%lld %lld %lld\n", sum.bytes, sum.lines, sum.total);
    return 0;
}
