// Reads a save file written by the game with the reference runtime's binary
// serializer and prints one line per record: entity, key, record type, fields.
// Built together with SaveInterop.cs (which declares the record types):
//   mcs -main:GameSaveDump -out:Saurpark.exe SaveInterop.cs GameSaveDump.cs
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

public static class GameSaveDump {
    public static int Main(string[] args) {
        using (var file = File.OpenRead(args[0])) {
            var root = (Dictionary<string, object>)new BinaryFormatter().Deserialize(file);
            foreach (var entity in root) {
                foreach (var record in (Dictionary<string, object>)entity.Value) {
                    var type = record.Value.GetType();
                    string text;
                    if (record.Value is Array) {
                        // An array of data objects: each element's fields in braces.
                        var items = new List<string>();
                        foreach (var item in (Array)record.Value) items.Add("{" + Fields(item) + "}");
                        text = string.Join(",", items);
                    } else {
                        text = Fields(record.Value);
                    }
                    Console.WriteLine(entity.Key + " " + record.Key + " " + type.FullName + " " + text);
                }
            }
        }
        return 0;
    }

    static string Fields(object value) {
        var fields = new List<string>();
        foreach (var f in value.GetType().GetFields(BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance))
            fields.Add(f.Name + "=" + Text(f.GetValue(value)));
        return string.Join(",", fields);
    }

    // Maps print as [key:value;...] and lists as [item;...], in their own order.
    static string Text(object value) {
        if (value is System.Collections.IDictionary map) {
            var entries = new List<string>();
            foreach (System.Collections.DictionaryEntry e in map) entries.Add(Text(e.Key) + ":" + Text(e.Value));
            return "[" + string.Join(";", entries) + "]";
        }
        if (value is System.Collections.IList list && !(value is Array)) {
            var items = new List<string>();
            foreach (var item in list) items.Add(Text(item));
            return "[" + string.Join(";", items) + "]";
        }
        return Convert.ToString(value, CultureInfo.InvariantCulture);
    }
}
