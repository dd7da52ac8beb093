// Reads and writes saved boards with .NET's own BinaryFormatter, declaring the record types the
// way the game declares them, so the C++ reader and writer can be checked against the real thing.
//   SaveChecker.exe read FILE        print the board as canonical JSON
//   SaveChecker.exe write JSON OUT   write the board in JSON to OUT
//   SaveChecker.exe bench FILE N [R] time R rounds (default 1) of N read + write round trips in
//                                    memory; prints each round and then their median
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public class SaveManager {
  public enum Objects {
    empty, weaponCard, eyecard, wall, tvWall, player, allied, batEnemy, knifeEnemy, gunEnemy,
    shotGunEnemy, rifleEnemy, bomberEnemy, trapEnemy, doctorEnemy, minesEnemy, mine, bomb, trap,
    fogTrap, oilStain
  }

  [Serializable]
  public class SavedGameboard {
    public Objects[,] characters;
    public Objects[,] world;
    public int level;
    public int stamina;
    public int lifes;
    public int points;
    public bool shield;
    public Card[] cards;
    public Card actionCard;
  }

  [Serializable]
  public class Card {
    public int effectbound;
    public int staminaSub;
    public CardController.CardType type;
    public CardController.CardSubject subject;
  }
}

public class CardController {
  public enum CardType { WeaponCard, EyeCard }
  public enum CardSubject {
    knife, baton, gun, shotgun, rifle, mine, bomb, cam, heart, potion, shield, syringe, shovel,
    shoes, walk, nothing
  }
}

// Streams from other builds name other assemblies: resolve the known names here, nothing else.
sealed class SaveBinder : SerializationBinder {
  static readonly HashSet<string> Known = new HashSet<string> {
    "SaveManager+SavedGameboard", "SaveManager+Card", "SaveManager+Objects", "SaveManager+Objects[,]",
    "SaveManager+Card[]", "CardController+CardType", "CardController+CardSubject"
  };

  public override Type BindToType(string assemblyName, string typeName) {
    if (!Known.Contains(typeName)) throw new SerializationException("unexpected type " + typeName);
    return typeof(SaveManager).Assembly.GetType(typeName, true);
  }
}

static class SaveChecker {
  const int Grid = 10;

  static BinaryFormatter Formatter() {
    var formatter = new BinaryFormatter();
    formatter.Binder = new SaveBinder();
    return formatter;
  }

  static SaveManager.SavedGameboard ReadBoard(Stream stream) {
    return (SaveManager.SavedGameboard)Formatter().Deserialize(stream);
  }

  static string Int(int value) { return value.ToString(CultureInfo.InvariantCulture); }

  static void AppendLayer(StringBuilder sb, string key, SaveManager.Objects[,] layer) {
    sb.Append("  \"").Append(key).Append("\": [\n");
    for (int x = 0; x < Grid; ++x) {
      sb.Append("    [");
      for (int y = 0; y < Grid; ++y) {
        if (y > 0) sb.Append(", ");
        sb.Append(Int((int)layer[x, y]));
      }
      sb.Append(x + 1 < Grid ? "],\n" : "]\n");
    }
    sb.Append("  ],\n");
  }

  static string CardJson(SaveManager.Card card) {
    if (card == null) return "null";
    return "{\"effectbound\": " + Int(card.effectbound) + ", \"staminaSub\": " + Int(card.staminaSub) +
           ", \"type\": " + Int((int)card.type) + ", \"subject\": " + Int((int)card.subject) + "}";
  }

  static string ToJson(SaveManager.SavedGameboard board) {
    var sb = new StringBuilder();
    sb.Append("{\n");
    AppendLayer(sb, "characters", board.characters);
    AppendLayer(sb, "world", board.world);
    sb.Append("  \"level\": ").Append(Int(board.level)).Append(",\n");
    sb.Append("  \"stamina\": ").Append(Int(board.stamina)).Append(",\n");
    sb.Append("  \"lifes\": ").Append(Int(board.lifes)).Append(",\n");
    sb.Append("  \"points\": ").Append(Int(board.points)).Append(",\n");
    sb.Append("  \"shield\": ").Append(board.shield ? "true" : "false").Append(",\n");
    sb.Append("  \"cards\": [\n");
    for (int i = 0; i < board.cards.Length; ++i) {
      sb.Append("    ").Append(CardJson(board.cards[i])).Append(i + 1 < board.cards.Length ? ",\n" : "\n");
    }
    sb.Append("  ],\n");
    sb.Append("  \"actionCard\": ").Append(CardJson(board.actionCard)).Append("\n}\n");
    return sb.ToString();
  }

  // A small JSON reader: objects, arrays, integers, true/false/null. Enough for a board.
  sealed class JsonReader {
    readonly string text;
    int pos;
    public JsonReader(string text) { this.text = text; }

    void Skip() { while (pos < text.Length && char.IsWhiteSpace(text[pos])) ++pos; }

    void Expect(char c) {
      Skip();
      if (pos >= text.Length || text[pos] != c) throw new FormatException("expected '" + c + "' at " + pos);
      ++pos;
    }

    bool Peek(char c) { Skip(); return pos < text.Length && text[pos] == c; }

    public object Value() {
      Skip();
      if (Peek('{')) {
        var obj = new Dictionary<string, object>();
        Expect('{');
        if (Peek('}')) { Expect('}'); return obj; }
        do {
          Expect('"');
          int end = text.IndexOf('"', pos);
          if (end < 0) throw new FormatException("unterminated key");
          string key = text.Substring(pos, end - pos);
          pos = end + 1;
          Expect(':');
          obj[key] = Value();
        } while (TryComma());
        Expect('}');
        return obj;
      }
      if (Peek('[')) {
        var list = new List<object>();
        Expect('[');
        if (Peek(']')) { Expect(']'); return list; }
        do { list.Add(Value()); } while (TryComma());
        Expect(']');
        return list;
      }
      foreach (var word in new[] { "null", "true", "false" }) {
        if (string.CompareOrdinal(text, pos, word, 0, word.Length) == 0) {
          pos += word.Length;
          return word == "null" ? null : (object)(word == "true");
        }
      }
      int start = pos;
      if (pos < text.Length && text[pos] == '-') ++pos;
      while (pos < text.Length && char.IsDigit(text[pos])) ++pos;
      if (start == pos) throw new FormatException("unexpected character at " + pos);
      return int.Parse(text.Substring(start, pos - start), CultureInfo.InvariantCulture);
    }

    bool TryComma() {
      if (Peek(',')) { ++pos; return true; }
      return false;
    }
  }

  static SaveManager.Objects[,] Layer(object value) {
    var columns = (List<object>)value;
    var layer = new SaveManager.Objects[Grid, Grid];
    for (int x = 0; x < Grid; ++x) {
      var column = (List<object>)columns[x];
      for (int y = 0; y < Grid; ++y) layer[x, y] = (SaveManager.Objects)(int)column[y];
    }
    return layer;
  }

  static SaveManager.Card Card(object value) {
    if (value == null) return null;
    var obj = (Dictionary<string, object>)value;
    return new SaveManager.Card {
      effectbound = (int)obj["effectbound"],
      staminaSub = (int)obj["staminaSub"],
      type = (CardController.CardType)(int)obj["type"],
      subject = (CardController.CardSubject)(int)obj["subject"]
    };
  }

  static SaveManager.SavedGameboard FromJson(string text) {
    var obj = (Dictionary<string, object>)new JsonReader(text).Value();
    var board = new SaveManager.SavedGameboard {
      characters = Layer(obj["characters"]),
      world = Layer(obj["world"]),
      level = (int)obj["level"],
      stamina = (int)obj["stamina"],
      lifes = (int)obj["lifes"],
      points = (int)obj["points"],
      shield = (bool)obj["shield"],
      cards = new SaveManager.Card[4],
      actionCard = Card(obj["actionCard"])
    };
    var cards = (List<object>)obj["cards"];
    for (int i = 0; i < 4; ++i) board.cards[i] = Card(cards[i]);
    return board;
  }

  static int Main(string[] args) {
    try {
      if (args.Length == 2 && args[0] == "read") {
        using (var file = File.OpenRead(args[1])) {
          var board = ReadBoard(file);
          if (file.Position != file.Length) throw new SerializationException("bytes after the board");
          Console.Out.Write(ToJson(board));
        }
        return 0;
      }
      if (args.Length == 3 && args[0] == "write") {
        var board = FromJson(File.ReadAllText(args[1]));
        using (var file = File.Create(args[2])) Formatter().Serialize(file, board);
        return 0;
      }
      if ((args.Length == 3 || args.Length == 4) && args[0] == "bench") {
        byte[] bytes = File.ReadAllBytes(args[1]);
        int trips = int.Parse(args[2], CultureInfo.InvariantCulture);
        int rounds = args.Length == 4 ? int.Parse(args[3], CultureInfo.InvariantCulture) : 1;
        if (trips < 1 || rounds < 1) throw new FormatException("N and R must be positive");
        RoundTrip(bytes, Math.Max(1, trips / 10));  // warm up the serializer's caches
        var figures = new List<double>();
        for (int r = 0; r < rounds; ++r) {
          var watch = Stopwatch.StartNew();
          RoundTrip(bytes, trips);
          watch.Stop();
          double micros = watch.Elapsed.TotalMilliseconds * 1000.0 / trips;
          figures.Add(micros);
          if (rounds > 1) Console.Out.WriteLine("round " + (r + 1) + ": " + Us(micros));
        }
        figures.Sort();
        double median = figures.Count % 2 == 1 ? figures[figures.Count / 2]
                                               : (figures[figures.Count / 2 - 1] + figures[figures.Count / 2]) / 2;
        Console.Out.WriteLine(Us(median) + " us per read+write round trip" + (rounds > 1 ? " (median)" : ""));
        return 0;
      }
      Console.Error.WriteLine("usage: SaveChecker.exe read FILE | write JSON OUT | bench FILE N [R]");
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine("SaveChecker: " + e.GetType().Name + ": " + e.Message);
      return 1;
    }
  }

  static string Us(double micros) { return micros.ToString("F2", CultureInfo.InvariantCulture); }

  static void RoundTrip(byte[] bytes, int rounds) {
    for (int i = 0; i < rounds; ++i) {
      SaveManager.SavedGameboard board;
      using (var input = new MemoryStream(bytes, false)) board = ReadBoard(input);
      using (var output = new MemoryStream(bytes.Length)) Formatter().Serialize(output, board);
    }
  }
}
