// The floor under every analysis figure: a process that only reads a netlist, splits it into
// lines and fields as any reader must, and writes as many bytes as the analysis would.
// Usage: kestrelion_floor NETLIST BYTES
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kestrelion_floor NETLIST BYTES\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in) {
    std::fprintf(stderr, "kestrelion_floor: cannot read %s\n", argv[1]);
    return 2;
  }
  std::string text;
  char buffer[1 << 16];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
  std::fclose(in);
  // Every field of every line, as views: what a reader holds before it builds anything.
  std::vector<std::pair<std::size_t, std::size_t>> fields;
  std::size_t lines = 0;
  for (std::size_t i = 0; i < text.size();) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n') ++i;
    if (i > start) fields.emplace_back(start, i - start);
    if (i < text.size() && text[i] == '\n') {
      ++lines;
      ++i;
    }
  }
  std::size_t left = std::strtoull(argv[2], nullptr, 10);
  std::string out(std::min<std::size_t>(left, 1 << 16), 'x');
  while (left > 0) {
    const std::size_t n = std::min(left, out.size());
    if (std::fwrite(out.data(), 1, n, stdout) != n) return 2;
    left -= n;
  }
  return fields.empty() && lines == 0 ? 1 : 0;
}
