// The game's saved record types, compiled into an assembly named Saurpark so
// that the reference runtime's binary serializer resolves the type names our
// writer puts in the stream. Modes:
//   write FILE SET   serialize data set SET ("main" or "enum") to FILE
//   check FILE SET   deserialize FILE and check every value of SET; exit 1 on any mismatch
//   bench FILE N     time N writes and N reads of the benchmark map (1000 entities x 3 records)
//   rewrite IN OUT   deserialize IN and serialize what it holds to OUT
//   benchfile FILE N time N reads of FILE and N writes of what it holds
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

[assembly: AssemblyVersion("1.0.0.0")]

public class TilePurchase { [Serializable] public struct SaveData { public bool isPurchased; public int currentCost; } }
public class EnclosurePurchase { [Serializable] public struct SaveData { public bool isPurchased; public int currentCost; } }
public class Enclosure { [Serializable] public struct SaveData { public int coinAmount; public int catchedDinosaurCount; public int level; } }
public class EnclosureFeed { [Serializable] public struct SaveData { public int savedFoodCount; } }
public class VisitorManager { [Serializable] public struct SaveData { public int savedVisitorCount; } }
public class FeederBuildingUpgrades { [Serializable] public struct SaveData {
    public int hireWorkerLevel; public int workerSpeedLevel; public int workerCapacityLevel; public int foodProductionLevel; public int foodCapacityLevel; } }
public class UpgradeHouse { [Serializable] public struct SaveData {
    public int followerLevel; public int speedLevel; public int damageLevel; public int charmingRadiusLevel; public int stackCapacityLevel; } }
public class PassiveIncomeData { [Serializable] public struct SaveData { public Dictionary<string, float> data; } }
public class PassiveIncomeTimerManager { [Serializable] public struct SaveData { public List<string> timers; } }
public class RewardChest { [Serializable] public struct SaveData {
    public bool isRewarded; public string timerOpeningTime; public bool respawning; public bool isStarted; public bool isFinished; } }
public class SpecialDinoLair { [Serializable] public struct SaveData { public string openingTime; public bool isCatched; public bool isDiscovered; public bool startTimer; } }
public class WorldLevelBuilding { [Serializable] public struct SaveData { public bool isPurchased; } }
public class TutorialMoney { [Serializable] public struct SaveData { public bool isCollected; } }

// The data objects store their species as a 32-bit number; the "enum" set below declares
// the same field as an enumeration, which this runtime writes in a form of its own.
[Serializable] public class EnclosurePurchaseData { public int type; public bool isPurchased; }
[Serializable] public class DinosaurCaptureData { public int type; public bool isCatched; }
[Serializable] public class SpecialDinosaurCaptureData { public int type; private bool isCatched;
    public bool IsCatched() { return isCatched; } public void CheckCatched() { isCatched = true; } }

public enum DinosaurType { Brachiosaurus = 0, Stegosaurus = 4, Kentrosaurus = 16 }
[Serializable] public class EnumCaptureData { public DinosaurType type; public bool isCatched; }

public static class SaveInterop {
    static int failures = 0;

    static void Expect(bool ok, string what) {
        if (!ok) { Console.Error.WriteLine("mismatch: " + what); failures++; }
    }

    // Must match the C++ test's BuildMainSet value for value and in insertion order.
    static Dictionary<string, object> MainSet() {
        var root = new Dictionary<string, object>();
        for (int e = 0; e < 3; e++) {
            var entity = new Dictionary<string, object>();
            entity["TilePurchase"] = new TilePurchase.SaveData { isPurchased = e != 1, currentCost = 150 * e };
            entity["EnclosurePurchase"] = new EnclosurePurchase.SaveData { isPurchased = false, currentCost = 2500 + e };
            entity["Enclosure"] = new Enclosure.SaveData { coinAmount = 35, catchedDinosaurCount = 4 + e, level = 2 };
            entity["EnclosureFeed"] = new EnclosureFeed.SaveData { savedFoodCount = 9 };
            entity["VisitorManager"] = new VisitorManager.SaveData { savedVisitorCount = 12 };
            entity["FeederBuildingUpgrades"] = new FeederBuildingUpgrades.SaveData {
                hireWorkerLevel = 1, workerSpeedLevel = 2, workerCapacityLevel = 3, foodProductionLevel = 4, foodCapacityLevel = 5 };
            entity["UpgradeHouse"] = new UpgradeHouse.SaveData {
                followerLevel = 5, speedLevel = 4, damageLevel = 3, charmingRadiusLevel = 2, stackCapacityLevel = 1 };
            var data = new Dictionary<string, float>();
            data["0"] = 1.5f; data["1"] = 0.25f * e; data["2"] = -3f;
            entity["PassiveIncomeData"] = new PassiveIncomeData.SaveData { data = data };
            var timers = new List<string>();
            timers.Add("638412345678901234"); timers.Add("0");
            if (e == 2) for (int i = 0; i < 3; i++) timers.Add("9223372036854775807");
            entity["PassiveIncomeTimerManager"] = new PassiveIncomeTimerManager.SaveData { timers = timers };
            entity["RewardChest"] = new RewardChest.SaveData {
                isRewarded = true, timerOpeningTime = "5249112345678901234", respawning = false, isStarted = true, isFinished = e == 0 };
            entity["SpecialDinoLair"] = new SpecialDinoLair.SaveData { openingTime = "0", isCatched = false, isDiscovered = true, startTimer = e == 2 };
            entity["WorldLevelBuilding"] = new WorldLevelBuilding.SaveData { isPurchased = true };
            entity["TutorialMoney"] = new TutorialMoney.SaveData { isCollected = e == 1 };
            entity["EnclosureDataManager"] = new EnclosurePurchaseData[] {
                new EnclosurePurchaseData { type = 0, isPurchased = true }, new EnclosurePurchaseData { type = 4, isPurchased = false } };
            entity["CollectionManager"] = new DinosaurCaptureData[] {
                new DinosaurCaptureData { type = 16, isCatched = true }, new DinosaurCaptureData { type = 3, isCatched = false },
                new DinosaurCaptureData { type = 7, isCatched = e == 0 } };
            var special = new SpecialDinosaurCaptureData { type = 1 };
            special.CheckCatched();
            entity["SpecialDinosaurCaptureManager"] = new SpecialDinosaurCaptureData[] { special, new SpecialDinosaurCaptureData { type = 5 } };
            root[new string[] { "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", "a1b2c3d4-e5f6-4789-9abc-def012345678", "5e4d3c2b-1a09-4876-b543-210fedcba987" }[e]] = entity;
        }
        root["00000000-0000-4000-8000-000000000000"] = new Dictionary<string, object>();
        return root;
    }

    static Dictionary<string, object> EnumSet() {
        var root = new Dictionary<string, object>();
        var entity = new Dictionary<string, object>();
        entity["CollectionManager"] = new EnumCaptureData[] {
            new EnumCaptureData { type = DinosaurType.Kentrosaurus, isCatched = true }, new EnumCaptureData { type = DinosaurType.Stegosaurus } };
        root["enum-entity"] = entity;
        return root;
    }

    static void Compare(object expected, object actual, string path) {
        if (expected == null || actual == null) { Expect(expected == null && actual == null, path + ": null"); return; }
        Type t = expected.GetType();
        if (actual.GetType() != t) { Expect(false, path + ": type " + actual.GetType() + " instead of " + t); return; }
        if (expected is Dictionary<string, object>) {
            var e = (Dictionary<string, object>)expected; var a = (Dictionary<string, object>)actual;
            Expect(e.Count == a.Count, path + ": count " + a.Count + " instead of " + e.Count);
            var ek = new List<string>(e.Keys); var ak = new List<string>(a.Keys);
            for (int i = 0; i < ek.Count && i < ak.Count; i++) Expect(ek[i] == ak[i], path + ": key order at " + i);
            foreach (var kv in e) {
                object v;
                if (!a.TryGetValue(kv.Key, out v)) { Expect(false, path + ": missing " + kv.Key); continue; }
                Compare(kv.Value, v, path + "[" + kv.Key + "]");
            }
        } else if (expected is Dictionary<string, float>) {
            var e = (Dictionary<string, float>)expected; var a = (Dictionary<string, float>)actual;
            Expect(e.Count == a.Count, path + ": count");
            foreach (var kv in e) { float v; Expect(a.TryGetValue(kv.Key, out v) && v == kv.Value, path + "[" + kv.Key + "]"); }
        } else if (expected is List<string>) {
            var e = (List<string>)expected; var a = (List<string>)actual;
            Expect(e.Count == a.Count, path + ": count");
            for (int i = 0; i < e.Count && i < a.Count; i++) Expect(e[i] == a[i], path + "[" + i + "]");
        } else if (expected is Array) {
            var e = (Array)expected; var a = (Array)actual;
            Expect(e.Length == a.Length, path + ": length");
            for (int i = 0; i < e.Length && i < a.Length; i++) Compare(e.GetValue(i), a.GetValue(i), path + "[" + i + "]");
        } else if (t.IsPrimitive || t == typeof(string) || t.IsEnum) {
            Expect(expected.Equals(actual), path + ": " + actual + " instead of " + expected);
        } else {
            foreach (var f in t.GetFields(BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance))
                Compare(f.GetValue(expected), f.GetValue(actual), path + "." + f.Name);
        }
    }

    static Dictionary<string, object> BenchSet() {
        var root = new Dictionary<string, object>();
        for (int e = 0; e < 1000; e++) {
            var entity = new Dictionary<string, object>();
            entity["TilePurchase"] = new TilePurchase.SaveData { isPurchased = e % 3 == 0, currentCost = e * 10 };
            entity["Enclosure"] = new Enclosure.SaveData { coinAmount = e, catchedDinosaurCount = e % 7, level = e % 5 };
            entity["RewardChest"] = new RewardChest.SaveData { isRewarded = e % 2 == 0, timerOpeningTime = "0", respawning = true, isStarted = false, isFinished = false };
            root["entity-" + e.ToString("D4")] = entity;
        }
        return root;
    }

    public static int Main(string[] args) {
        if (args.Length < 2) { Console.Error.WriteLine("usage: write|check FILE SET | bench FILE N | rewrite IN OUT"); return 2; }
        var formatter = new BinaryFormatter();
        string mode = args[0], file = args[1];
        if (mode == "rewrite") {
            object read;
            using (var f = File.OpenRead(file)) read = formatter.Deserialize(f);
            using (var f = File.Create(args[2])) formatter.Serialize(f, read);
            return 0;
        }
        if (mode == "benchfile") {
            int n = int.Parse(args[2]);
            byte[] input = File.ReadAllBytes(file);
            object read = null;
            var sw = Stopwatch.StartNew();
            for (int i = 0; i < n; i++) read = formatter.Deserialize(new MemoryStream(input));
            double readMs = sw.Elapsed.TotalMilliseconds / n;
            byte[] bytes = null;
            sw = Stopwatch.StartNew();
            for (int i = 0; i < n; i++) { var ms = new MemoryStream(); formatter.Serialize(ms, read); bytes = ms.ToArray(); }
            double writeMs = sw.Elapsed.TotalMilliseconds / n;
            Console.WriteLine("reference: read {0} bytes in {1:F3} ms; wrote {2} bytes in {3:F3} ms", input.Length, readMs, bytes.Length, writeMs);
            return 0;
        }
        if (mode == "bench") {
            int n = int.Parse(args[2]);
            var map = BenchSet();
            byte[] bytes = null;
            var sw = Stopwatch.StartNew();
            for (int i = 0; i < n; i++) { var ms = new MemoryStream(); formatter.Serialize(ms, map); bytes = ms.ToArray(); }
            double writeMs = sw.Elapsed.TotalMilliseconds / n;
            File.WriteAllBytes(file, bytes);
            sw = Stopwatch.StartNew();
            for (int i = 0; i < n; i++) formatter.Deserialize(new MemoryStream(bytes));
            double readMs = sw.Elapsed.TotalMilliseconds / n;
            Console.WriteLine("reference: {0} bytes; write {1:F3} ms ({2:F1} MB/s, {3:F0} records/s); read {4:F3} ms ({5:F1} MB/s, {6:F0} records/s)",
                bytes.Length, writeMs, bytes.Length / 1e3 / writeMs, 3000 / (writeMs / 1e3), readMs, bytes.Length / 1e3 / readMs, 3000 / (readMs / 1e3));
            return 0;
        }
        var expected = args[2] == "enum" ? EnumSet() : MainSet();
        if (mode == "write") {
            using (var f = File.Create(file)) formatter.Serialize(f, expected);
            return 0;
        }
        if (mode == "check") {
            object root;
            try {
                using (var f = File.OpenRead(file)) root = formatter.Deserialize(f);
            } catch (Exception ex) { Console.Error.WriteLine("deserialize failed: " + ex); return 1; }
            Compare(expected, root, "root");
            if (failures == 0) Console.WriteLine("ok");
            return failures == 0 ? 0 : 1;
        }
        Console.Error.WriteLine("unknown mode " + mode);
        return 2;
    }
}
